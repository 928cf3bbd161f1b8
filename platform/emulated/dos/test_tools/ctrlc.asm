; Reads a key with INT 21h/08h and ends with its character as exit code. With
; a command tail it first installs its own Ctrl-C handler (INT 23h), which
; counts and returns, so that DOS reads again.
        org 100h
        cmp byte [80h], 0
        je read
        mov ax, 2523h
        mov dx, handler
        int 21h
read:   mov ah, 08h
        int 21h
        mov ah, 4Ch
        int 21h
handler:
        inc byte [cs:count]
        iret
count   db 0
