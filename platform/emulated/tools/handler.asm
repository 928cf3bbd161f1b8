; Installs an INT 24h handler of its own (answers Fail, AL = 3, and counts its
; calls), asks INT 61h (which the test serves by calling INT 24h from the host)
; and ends with AL as INT 61h left it plus ten times the handler's calls.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    mov dx, critical_handler
    mov ax, 0x2524
    int 0x21
    mov ax, 0x0102
    mov di, 0x0002
    int 0x61
    mov bl, [calls]
    mov bh, 10
    xchg ax, bx
    mul ah                      ; AX = 10 x calls
    add al, bl                  ; + the answer
    mov ah, 0x4C
    int 0x21

critical_handler:
    inc byte [cs:calls]
    mov al, 3
    iret

calls: db 0

TOOL_END
