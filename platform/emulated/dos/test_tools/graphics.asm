; Asks for video mode 13h, which the terminal cannot show, then ends normally
; (which it should not get to do).
        org 100h
        mov ax, 0013h
        int 10h
        mov ax, 4C00h
        int 21h
