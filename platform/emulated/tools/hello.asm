; A .COM program: prints a line and ends with INT 20h.
bits 16
org 0x100
%include "dos.inc"

start:
    PRINT hello
    int 0x20

hello: db 'Hello from a COM file', 13, 10, '$'
