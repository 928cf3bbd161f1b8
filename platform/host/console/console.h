#pragma once
// The console: the screen as DOS standard output, and the keyboard.
//
// Texts are code page 437 bytes. When standard output is a terminal whose locale
// is UTF-8 they are converted to UTF-8 on the way out; otherwise they go out as
// they are, so redirected output holds exactly the program's bytes.

#include <string_view>

namespace platform {

void consoleWrite(std::string_view cp437);
void consoleWriteLine(std::string_view cp437);  // the text and "\n"
void consoleFlush();

// The DOS error number of the first write to standard output that failed (39
// disk full, 29 write fault...), 0 while every write has gone through. Output
// is buffered: a failure may only show at a later write or at consoleFlush.
int consoleWriteError();

// Clears the screen and homes the cursor; writes nothing when standard output
// is not a terminal.
void consoleClearScreen();

// Reads one key without echo. When standard input is not a terminal, reads one
// byte. Returns -1 at end of input (never waits for ever on a closed input).
int consoleReadKey();

// Drops keystrokes that are already waiting, without waiting for more.
void consoleDiscardKeys();

}  // namespace platform
