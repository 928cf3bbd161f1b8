; Starts FAULT.COM, which stops on an invalid instruction, and ends with 100
; plus the way the child ended (2: as after a critical error).
%define CHILD_NAME "FAULT.COM"
%define REPORT_TYPE
%include "parent.asm"
