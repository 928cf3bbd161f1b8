; Creates TEST.DAT on the current drive, writes a line, reads it back, finds
; it with find first, and ends with exit code 0; on a failure the exit code is
; the number of the step that failed.
        org 100h
        mov ah, 3Ch             ; 1: create
        xor cx, cx
        mov dx, name
        int 21h
        mov bl, 1
        jc failed
        mov [handle], ax
        mov bx, ax              ; 2: write
        mov ah, 40h
        mov cx, text_end - text
        mov dx, text
        int 21h
        mov bl, 2
        jc failed
        cmp ax, text_end - text
        jne failed
        mov ah, 3Eh             ; 3: close
        mov bx, [handle]
        int 21h
        mov bl, 3
        jc failed
        mov ax, 3D00h           ; 4: open for reading
        mov dx, name
        int 21h
        mov bl, 4
        jc failed
        mov bx, ax              ; 5: read back and compare
        mov ah, 3Fh
        mov cx, 100
        mov dx, buffer
        int 21h
        mov bl, 5
        jc failed
        cmp ax, text_end - text
        jne failed
        mov si, text
        mov di, buffer
        mov cx, text_end - text
        repe cmpsb
        jne failed
        mov ah, 1Ah             ; 6: find it
        mov dx, dta
        int 21h
        mov ah, 4Eh
        xor cx, cx
        mov dx, pattern
        int 21h
        mov bl, 6
        jc failed
        mov si, name
        mov di, dta + 30
        mov cx, 9
        repe cmpsb
        mov bl, 7
        jne failed
        cmp word [dta + 26], text_end - text
        jne failed
        mov ah, 4Fh             ; 8: no second one
        int 21h
        mov bl, 8
        jnc failed
        mov bl, 0
failed: mov al, bl
        mov ah, 4Ch
        int 21h

name    db "TEST.DAT", 0
pattern db "*.DAT", 0
text    db "written by a DOS program", 13, 10
text_end:
handle  dw 0
dta     times 43 db 0
buffer  times 100 db 0
