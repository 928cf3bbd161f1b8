; Writes over a memory control block, then ends normally. WHOSE says which:
; 1 its own (the paragraph before its PSP), 2 its parent's.
%include "dos_tool.inc"
%include "dos.inc"

%ifndef WHOSE
%define WHOSE 1
%endif

start:
%if WHOSE == 1
    mov ax, es
%else
    mov ax, [es:0x16]
%endif
    dec ax
    mov es, ax
    mov byte [es:0], 'X'
    EXIT 0

TOOL_END
