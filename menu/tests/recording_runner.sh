#!/bin/sh
# Stands in for a DOS emulator in the end-to-end tests: records the program
# file, the command tail (in brackets, so blanks show) and the working folder.
printf '%s\n[%s]\n%s\n' "$1" "$2" "$(pwd)" >> "$TOOL_RECORD"
