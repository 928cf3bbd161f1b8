; Switches SS and SP between two stacks, A and B, ROUNDS times each way, the
; way programs do: SS first, then SP, trusting the processor to take no
; interrupt between the two. Before each switch INT 60h (a routine of the test)
; may ask for a stop for the host right after the instruction that loads SS;
; with the timer hooked there, an interrupt taken too early would push its
; frame at the new SS and the old SP, onto guard words. It switches with
; MOV SS, reg, POP SS and MOV SS, mem with a segment prefix and a displacement.
; Ends with 0 when the guards are whole and INT 1Ch came at least once a
; switch, 1 when a guard was hit, 2 when ticks went missing.
%include "dos.inc"
    org 0x100
%ifndef ROUNDS
%define ROUNDS 40
%endif
A_TOP equ 0x100      ; SP of stack A, in segment [seg_a]
B_TOP equ 0x180      ; SP of stack B, in segment [seg_b]
GUARD equ 0x5AA5

    mov ax, cs
    add ax, (stacks - $$ + 0x100) / 16
    mov [seg_a], ax
    add ax, 0x20           ; B's segment is 200h bytes above A's
    mov [seg_b], ax
    ; Where a frame pushed too early would go: below A_TOP in B's segment,
    ; below B_TOP in A's segment.
    mov cx, 3
    mov ax, GUARD
    mov di, stacks + 0x200 + A_TOP - 6
    rep stosw
    mov cx, 3
    mov di, stacks + B_TOP - 6
    rep stosw

    HOOK 0x1C, tick_handler, old1c
    mov [dos_sp], sp
    sti

    mov si, ROUNDS
    mov ss, [seg_a]
    mov sp, A_TOP
.round:
    ; A to B by MOV SS, reg
    mov ax, [cs:seg_b]
    int 0x60
    mov ss, ax
    mov sp, B_TOP
    ; B to A by POP SS
    push word [cs:seg_a]
    int 0x60
    pop ss
    mov sp, A_TOP
    ; A to B by MOV SS, mem
    int 0x60
    mov ss, [cs:seg_b]
    mov sp, B_TOP
    ; B to A by MOV SS, mem with an 8-bit displacement
    mov bx, seg_a - 2
    int 0x60
    mov ss, [cs:bx + 2]
    mov sp, A_TOP
    dec si
    jnz .round

    cli
    mov ax, cs
    mov ss, ax
    mov sp, [dos_sp]
    sti
    UNHOOK 0x1C, old1c
    mov al, 1
    mov di, stacks + 0x200 + A_TOP - 6
    call guards_whole
    jne .end
    mov di, stacks + B_TOP - 6
    call guards_whole
    jne .end
    mov al, 2
    cmp word [count], ROUNDS * 4
    jb .end
    mov al, 0
.end:
    mov ah, 0x4C
    int 0x21

; ZF set when the three words at DS:DI are still GUARD.
guards_whole:
    cmp word [di], GUARD
    jne .done
    cmp word [di + 2], GUARD
    jne .done
    cmp word [di + 4], GUARD
.done:
    ret

tick_handler:
    inc word [cs:count]
    jmp far [cs:old1c]

old1c:  dd 0
count:  dw 0
seg_a:  dw 0
seg_b:  dw 0
dos_sp: dw 0
    align 16, db 0
stacks:
