#pragma once
// DOS_TRACE=FILE: one line per interrupt or function that no service serves,
// appended to FILE, so that a user can report what a tool needs:
//
//   INT 21h AH=71h AL=6Ch from 0819:01A4
//
// The caller is the return address of the interrupt frame at SS:SP.

#include <filesystem>
#include <functional>

#include "platform/emulated/pc/far_callbacks.h"
#include "platform/emulated/pc/real_mode_memory.h"

namespace platform {

std::function<void(std::uint8_t vector, const Registers&)> unservedTraceTo(
    const RealModeMemory& memory, const std::filesystem::path& file);

// The line for one unserved call, without its line end.
std::string unservedTraceLine(const RealModeMemory& memory, std::uint8_t vector,
                              const Registers& registers);

}  // namespace platform
