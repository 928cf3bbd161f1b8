#pragma once
// DOS console services: character output, print string, buffered keyboard
// input, console input status, and DOS's own texts on the screen (the
// critical-error question, a program that cannot be started). Output goes
// through the BIOS teletype at the cursor, so it takes the cells' attributes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

// Function 02h: one character; a tab moves on to the next multiple of 8.
void writeCharacter(Dos& dos, std::uint8_t character);
void writeText(Dos& dos, std::string_view text);

// Function 09h: the text up to, not including, the first "$". The span is the
// memory the program pointed at; printing never runs past its end.
void printString(Dos& dos, std::span<const std::uint8_t> text);

// Function 0Ah. buffer[0] is the room for characters and the closing carriage
// return; on return buffer[1] holds the count typed and buffer[2...] the
// characters and a carriage return. Typed characters are echoed; Backspace
// takes the last one back; a character beyond the room rings the bell;
// Ctrl-C or Ctrl-Break goes to INT 23h and, if that returns, starts the line again.
// `onCtrlBreak` replaces that when given (the INT 21h service restarts the
// function itself).
void bufferedInput(Dos& dos, std::span<std::uint8_t> buffer,
                   const std::function<void()>& onCtrlBreak = {});

// Function 0Bh: whether a key is waiting. A waiting Ctrl-C is taken and goes to INT 23h.
bool consoleInputStatus(Dos& dos);

// DOS's default INT 24h handler: the question on the screen and the user's
// answer as the handler's action code (1 retry, 2 abort, 3 fail).
std::uint8_t askAbortRetryFail(Dos& dos, const Registers& registers);

// Shown when a started program's file cannot be run on the host; waits for a key.
void showStartFailure(Dos& dos, const std::string& dosName, const std::string& reason);

}  // namespace platform::dos
