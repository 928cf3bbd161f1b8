; Asks for an INT 21h function and an interrupt that nothing serves.
%include "dos_tool.inc"
%include "dos.inc"

start:
    mov ax, 0x9901
    int 0x21
    mov ax, 0x1234
    int 0x66
    EXIT 0

TOOL_END
