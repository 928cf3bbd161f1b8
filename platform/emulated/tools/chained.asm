; Runs two blocks twice, the first leaving by a direct jump into the second,
; which the processor chains after the first pass. Before each pass INT 60h (a
; routine of the test) asks for a poll at the second block. Ends with how many
; more times the first block ran than the second: 0 when a poll there goes on
; at that block.
    org 0x100
    xor bx, bx
    xor dx, dx
    mov cx, 2
    align 16, nop  ; both blocks in one page, so that the jump can be chained
pass:
    int 0x60
    inc dx
    jmp short second
second:
    inc bx
    loop pass
    mov al, dl
    sub al, bl
    mov ah, 0x4C
    int 0x21
