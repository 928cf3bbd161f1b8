; Starts HELLO.COM with function 4Bh/00 (after giving back the memory it does
; not need, 4Ah), checks that its registers came back, reads the child's
; return code (4Dh) and ends with 9 when all went well.
%include "dos_tool.inc"
%include "dos.inc"

start:
    mov bx, 0x100               ; ES is the PSP: keep 4 KiB
    mov ah, 0x4A
    int 0x21
    push cs
    pop ds
    PRINT before
    mov [exec_block + 4], cs
    mov [exec_block + 8], cs
    mov [exec_block + 12], cs
    push cs
    pop es
    mov bx, exec_block
    mov dx, child
    mov si, 0x1234
    mov bp, 0x5678
    mov ax, 0x4B00
    int 0x21
    jc .failed
    cmp si, 0x1234
    jne .failed
    cmp bp, 0x5678
    jne .failed
    push cs
    pop ds
    mov ah, 0x4D
    int 0x21
    cmp ax, 0
    jne .failed
    PRINT after
    EXIT 9
.failed:
    EXIT 1

before: db 'Parent before', 13, 10, '$'
after:  db 'Parent after', 13, 10, '$'
child:  db 'HELLO.COM', 0
tail:   db 0, 13
fcb:    times 16 db 0
exec_block:
    dw 0                        ; a copy of our environment
    dw tail, 0
    dw fcb, 0
    dw fcb, 0

TOOL_END
