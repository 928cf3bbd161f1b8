; Hooks INT 21h with a handler that counts the print-string calls and chains to
; the old vector, prints three lines, puts the old vector back and ends with
; the count as its exit code.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds
    HOOK 0x21, counting_handler, old21
    PRINT line1
    PRINT line2
    PRINT line3
    UNHOOK 0x21, old21
    mov al, [cs:count]
    mov ah, 0x4C
    int 0x21

counting_handler:
    cmp ah, 0x09
    jne .chain
    inc byte [cs:count]
.chain:
    jmp far [cs:old21]

old21:  dd 0
count:  db 0
line1:  db 'Hooked line 1', 13, 10, '$'
line2:  db 'Hooked line 2', 13, 10, '$'
line3:  db 'Hooked line 3', 13, 10, '$'

TOOL_END
