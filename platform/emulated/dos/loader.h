#pragma once
// The program loader, function 4Bh with subfunction 1: load a program without
// starting it.

#include <cstdint>
#include <string_view>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

struct LoadParameterBlock {
    std::uint16_t environment = 0;  // 0: a copy of the loading program's environment
    FarAddress commandTail;         // 0000:0000 for an empty tail
    FarAddress firstFcb;            // 0000:0000: left blank
    FarAddress secondFcb;
    FarAddress initialStack;  // SS:SP, filled in by DOS
    FarAddress initialEntry;  // CS:IP, filled in by DOS
};

// Loads the file (a name on the current drive, or "X:NAME.EXT"), builds its
// PSP and makes it the current PSP. Returns 0, or the DOS error code: 2 no such
// file, 8 not enough memory, 11 a bad executable, 83 a critical error answered
// with Fail; a critical-error handler may return another code straight to the caller.
std::uint16_t loadProgram(Dos& dos, std::string_view fileName, LoadParameterBlock& block);

}  // namespace platform::dos
