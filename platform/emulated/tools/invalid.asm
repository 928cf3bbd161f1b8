; Executes an invalid instruction (UD2).
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    PRINT invalid
    ud2
    EXIT 0

invalid: db 'An invalid instruction follows', 13, 10, '$'

TOOL_END
