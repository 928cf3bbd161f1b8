; Divides by zero with no handler of its own.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    PRINT dividing
    mov ax, 1234
    xor bx, bx
    div bx
    EXIT 0

dividing: db 'Dividing by zero', 13, 10, '$'

TOOL_END
