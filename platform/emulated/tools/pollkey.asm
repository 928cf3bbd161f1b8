; Polls for a key in a loop until one comes, then ends with its character as
; the exit code. POLL_KIND says how it polls: 1 INT 16h/01h, 2 INT 21h/0Bh,
; 3 INT 21h/06h with DL = FFh, 4 INT 28h (idle) then INT 16h/11h, 5 INT 21h
; IOCTL 4406h (input status) on standard input.
%include "dos_tool.inc"
%include "dos.inc"

%ifndef POLL_KIND
%define POLL_KIND 1
%endif

start:
.poll:
%if POLL_KIND == 1
    mov ah, 0x01
    int 0x16
    jz .poll
    mov ah, 0x00
    int 0x16
%elif POLL_KIND == 2
    mov ah, 0x0B
    int 0x21
    test al, al
    jz .poll
    mov ah, 0x07
    int 0x21
%elif POLL_KIND == 3
    mov ah, 0x06
    mov dl, 0xFF
    int 0x21
    jz .poll
%elif POLL_KIND == 5
    mov ax, 0x4406
    xor bx, bx
    int 0x21
    test al, al
    jz .poll
    mov ah, 0x07
    int 0x21
%else
    int 0x28
    mov ah, 0x11
    int 0x16
    jz .poll
    mov ah, 0x10
    int 0x16
%endif
    mov ah, 0x4C
    int 0x21

TOOL_END
