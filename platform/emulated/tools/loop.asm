; Never ends by itself: computes in a loop until Ctrl-Break ends it.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    PRINT looping
.forever:
    inc ax
    jmp .forever

looping: db 'Looping until Ctrl-Break', 13, 10, '$'

TOOL_END
