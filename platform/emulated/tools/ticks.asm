; Hooks INT 1Ch (the user timer tick) with a counter that chains to the old
; vector, waits with HLT until it has counted TICKS ticks, puts the vector back
; and ends with the number of ticks the BIOS counted meanwhile (0040:006Ch),
; from just before the hook.
%include "dos_tool.inc"
%include "dos.inc"
%ifndef TICKS
%define TICKS 5
%endif

start:
    push cs
    pop ds
    mov ax, 0x40
    mov es, ax
    mov ax, [es:0x6C]
    mov [bios_start], ax
    HOOK 0x1C, tick_handler, old1c
    mov ax, 0x40
    mov es, ax
    sti
.wait:
    hlt
    cmp word [count], TICKS
    jb .wait
    mov ax, [es:0x6C]
    sub ax, [bios_start]
    mov [bios_ticks], al
    UNHOOK 0x1C, old1c
    PRINT done
    mov al, [bios_ticks]
    mov ah, 0x4C
    int 0x21

tick_handler:
    inc word [cs:count]
    jmp far [cs:old1c]

old1c:      dd 0
count:      dw 0
bios_start: dw 0
bios_ticks: db 0
done:       db 'Ticks counted', 13, 10, '$'

TOOL_END
