; Waits for a key with INT 16h, shows its character at the top left of the
; screen, and ends with the key's scan code as its exit code.
        org 100h
        mov ah, 00h
        int 16h
        push ax
        mov bx, 0B800h
        mov es, bx
        mov ah, 1Fh
        mov [es:0], ax
        pop ax
        mov al, ah
        mov ah, 4Ch
        int 21h
