; The benchmark's loops: LOOP_KIND 1 runs registers only, 2 stores to memory
; (a word at a time through a 128 KiB area); each runs 65536 x ROUNDS
; iterations of 5 instructions, then the program ends.
%include "dos_tool.inc"
%include "dos.inc"
%ifndef ROUNDS
%define ROUNDS 1000
%endif

start:
    mov ax, 0x2000
    add ax, [cs:zero]
    mov es, ax                  ; stores go far from the code
    mov dx, ROUNDS
.round:
    xor cx, cx
    xor di, di
.iteration:
%if LOOP_KIND == 1
    add ax, bx
    inc bx
    xor si, ax
%else
    mov [es:di], ax
    add di, 2
    inc ax
%endif
    dec cx
    jnz .iteration
    dec dx
    jnz .round
    EXIT 0

zero: dw 0

TOOL_END
