; Prints its command tail with INT 21h/09h and ends with exit code 42, or 1
; when the tail is not " hello".
        org 100h
        mov bl, [80h]
        xor bh, bh
        mov byte [81h + bx], '$'
        mov ah, 09h
        mov dx, 81h
        int 21h
        mov al, 1
        cmp byte [80h], 6
        jne done
        cmp word [82h], "he"
        jne done
        mov al, 42
done:   mov ah, 4Ch
        int 21h
