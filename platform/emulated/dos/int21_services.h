#pragma once
// The DOS services as interrupt routines (INT 20h, 21h, 2Fh): each reads and
// sets the registers as DOS does, with the carry flag set and the DOS error in
// AX when a function fails. The INT 21h dispatcher hands each function to the
// routine of its area.

#include <optional>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

// Installs the vectors of the services and opens the standard devices; bootDos calls it.
void installDosServices(Dos& dos);

void serveInt21(Dos& dos, Registers& registers);

// The areas; each answers whether it serves the function in AH.
bool serveConsole(Dos& dos, Registers& registers);      // 01h-0Ch
bool serveFiles(Dos& dos, Registers& registers);        // 0Dh, 3Ch-46h, 56h, 57h, 5Bh, 68h
bool serveDirectories(Dos& dos, Registers& registers);  // 0Eh, 19h, 39h-3Bh, 47h, 36h
bool serveFind(Dos& dos, Registers& registers);         // 1Ah, 2Fh, 4Eh, 4Fh
bool serveProcess(Dos& dos, Registers& registers);      // 00h, 31h, 48h-4Dh, 50h, 51h, 62h
bool serveSystem(Dos& dos,
                 Registers& registers);         // 25h, 2Ah-2Eh, 30h, 33h, 35h, 38h, 54h, 58h, 59h
bool serveFcb(Dos& dos, Registers& registers);  // 0Fh, 10h, 14h, 29h

// The drive that a function's drive number names (0 the current drive, 1 A:,
// 2 B: ...), when it has a folder on the host; none for an invalid drive.
std::optional<int> numberedDrive(const Dos& dos, std::uint8_t number);

// A function's success (carry clear) or failure (carry set, AX the error,
// which function 59h reports afterwards).
void succeed(Registers& registers);
void fail(Dos& dos, Registers& registers, int error);

// A Ctrl-C or Ctrl-Break typed while a console function waited: DOS shows
// "^C", calls INT 23h, and starts the function again if the handler returns.
struct CtrlBreakTyped {};

// Ends the running program as function 4Ch does and sends control to its
// terminate address: a routine of the host, or the program that started it,
// whose registers come back as they were at its call of function 4Bh.
void terminateFromService(Dos& dos, Registers& registers, std::uint8_t returnCode, Termination how);

}  // namespace platform::dos
