; Waits for a key (INT 21h/08h) and ends with the number of BIOS ticks that
; passed meanwhile.
%include "dos_tool.inc"
%include "dos.inc"

start:
    mov ax, 0x40
    mov es, ax
    mov bx, [es:0x6C]
    mov ah, 0x08
    int 0x21
    mov ax, [es:0x6C]
    sub ax, bx
    mov ah, 0x4C
    int 0x21

TOOL_END
