; Gives back the memory it does not need, starts CHILD.COM with a command
; tail through function 4Bh/00h, and ends with the child's exit code plus
; 100 (read with function 4Dh). A failed start ends with 1. Built with
; FAULTING_CHILD, it starts FAULT.COM instead and ends with 100 plus the way
; the child ended (AH of function 4Dh).
%ifdef FAULTING_CHILD
%define CHILD_NAME "FAULT.COM"
%define REPORT_TYPE
%else
%define CHILD_NAME "CHILD.COM"
%endif
        org 100h
        mov sp, stack_top
        mov ah, 4Ah
        mov bx, (stack_top - $$ + 100h + 15) / 16
        int 21h
        mov word [block + 4], cs
        mov word [block + 8], cs
        mov word [block + 12], cs
        mov ax, 4B00h
        mov dx, child
        mov bx, block
        int 21h
        mov al, 1
        jc done
        mov ah, 4Dh
        int 21h
%ifdef REPORT_TYPE
        mov al, ah
%endif
        add al, 100
done:   mov ah, 4Ch
        int 21h

child   db CHILD_NAME, 0
tail    db 6, " hello", 13
fcb     db 0, "           ", 0, 0, 0, 0
block   dw 0
        dw tail, 0
        dw fcb, 0
        dw fcb, 0
        times 256 db 0
stack_top:
