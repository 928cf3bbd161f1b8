; Stops on an invalid instruction (UD2) at once.
        org 100h
        db 0Fh, 0Bh
        mov ax, 4C00h
        int 21h
