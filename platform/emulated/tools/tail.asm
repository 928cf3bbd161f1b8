; Shows its command tail with INT 21h/09h and straight in video memory, reads a
; line (INT 21h/0Ah) and shows it, waits for a key (08h) and ends with the
; length of the line as its exit code.
%include "dos_tool.inc"
%include "dos.inc"

start:
    push cs
    pop ds                      ; DS: our data; ES: the PSP
    ; The tail, copied out of the PSP and ended with "$".
    xor cx, cx
    mov cl, [es:0x80]
    mov si, 0x81
    mov di, tail_text
.copy:
    jcxz .copied
    mov al, [es:si]
    mov [di], al
    inc si
    inc di
    dec cx
    jmp .copy
.copied:
    mov byte [di], '$'
    PRINT tail_label
    PRINT tail_text
    PRINT closing
    ; The same tail on row 2, straight into video memory, yellow on blue.
    mov ax, 0xB800              ; B000h when the BIOS says mode 7
    push es
    mov bx, 0x40
    mov es, bx
    cmp byte [es:0x49], 7
    pop es
    jne .colour
    mov ax, 0xB000
.colour:
    push es
    mov bx, es
    mov fs, bx                  ; FS: the PSP
    mov es, ax
    mov di, 2 * 160
    xor cx, cx
    mov cl, [fs:0x80]
    mov si, 0x81
    mov ah, 0x1E
.video:
    jcxz .shown
    mov al, [fs:si]
    stosw
    inc si
    dec cx
    jmp .video
.shown:
    pop es
    ; A line from the keyboard.
    PRINT prompt
    mov dx, line
    mov ah, 0x0A
    int 0x21
    xor bx, bx
    mov bl, [line + 1]
    mov byte [line + 2 + bx], '$'
    PRINT typed
    mov dx, line + 2
    mov ah, 0x09
    int 0x21
    PRINT any_key
    mov ah, 0x08
    int 0x21
    mov al, [line + 1]
    mov ah, 0x4C
    int 0x21

tail_label: db 13, 10, 'Tail:[$'
closing:    db ']', 13, 10, 13, 10, 13, 10, '$'
prompt:     db 'Type a line: $'
typed:      db 13, 10, 'You typed: $'
any_key:    db 13, 10, 'Press a key to return.$'
line:       db 40, 0
            times 42 db 0
tail_text:  times 130 db 0

TOOL_END
