; Starts a child program through INT 60h (which the test serves: load and
; execute DS:DX), then ends with exit code 9 and the registers it kept.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    PRINT before
    mov si, 0x1234
    mov bp, 0x5678
    mov dx, child
    int 0x60
    cmp si, 0x1234
    jne .lost
    cmp bp, 0x5678
    jne .lost
    push cs
    pop ds
    PRINT after
    EXIT 9
.lost:
    EXIT 1

before: db 'Parent before', 13, 10, '$'
after:  db 'Parent after', 13, 10, '$'
child:  db 'HELLO.COM', 0

TOOL_END
