; Jumps into the ROM segment where no routine stands.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    PRINT jumping
    jmp 0xF000:0x8000

jumping: db 'Jumping outside memory', 13, 10, '$'

TOOL_END
