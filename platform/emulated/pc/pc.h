#pragma once
// The emulated PC: its memory, the routines standing at far addresses, the
// processor and timer, and the BIOS data area filled in at power-on from the
// configuration.

#include <cstdint>
#include <functional>

#include "platform/emulated/pc/cpu.h"
#include "platform/emulated/pc/far_callbacks.h"
#include "platform/emulated/pc/idle_polls.h"
#include "platform/emulated/pc/keyboard.h"
#include "platform/emulated/pc/pc_config.h"
#include "platform/emulated/pc/real_mode_memory.h"
#include "platform/emulated/pc/timer.h"

namespace platform {

struct Pc {
    RealModeMemory memory;
    FarCallbacks callbacks;
    PcConfig config;
    // Sounds the speaker (teletype output of character 07h).
    std::function<void()> bell = [] {};
    // Told of every interrupt or function that no service serves (for DOS_TRACE).
    std::function<void(std::uint8_t vector, const Registers&)> traceUnserved =
        [](std::uint8_t, const Registers&) {};
    // Told when the host wrote into memory that may hold code (a load, a file
    // read), so that the processor forgets what it translated from there.
    // (The processor takes this over when it is made.)
    std::function<void(std::uint32_t linear, std::uint32_t size)> codeMayHaveChanged =
        [](std::uint32_t, std::uint32_t) {};
    // Called about a hundred times a second while a program runs on the
    // processor: the host shows the screen and takes in keys.
    std::function<void()> pollHost = [] {};
    // The keyboard: the BIOS keyboard service reads it, and the processor
    // watches it for Ctrl-Break while a program runs.
    Keyboard* keyboard = nullptr;
    TickClock timer;
    IdlePolls idlePolls;
    Cpu cpu{*this};
};

// Power-on: every interrupt vector at a ROM routine (the timer, the faults a
// PC cannot survive, and for the rest one that traces the unserved call and
// returns), the BIOS services (10h, 11h, 12h, 16h, 1Ah), the BIOS data area
// with the time of day, a blank screen in the adapter's start-up text mode (3
// for colour, 7 for monochrome), cursor at the top.
void powerOn(Pc& pc, const PcConfig& config);

// The BIOS data area fields the services below keep.
namespace biosData {
inline constexpr FarAddress equipmentWord{0x0040, 0x0010};
inline constexpr FarAddress memorySizeKb{0x0040, 0x0013};
inline constexpr FarAddress videoMode{0x0040, 0x0049};
inline constexpr FarAddress screenColumns{0x0040, 0x004A};
inline constexpr FarAddress cursorPositions{0x0040, 0x0050};  // per page: column, row
inline constexpr FarAddress activePage{0x0040, 0x0062};
inline constexpr FarAddress pageBytes{0x0040, 0x004C};
inline constexpr FarAddress pageStart{0x0040, 0x004E};
inline constexpr FarAddress cursorShape{0x0040, 0x0060};  // end line, start line
inline constexpr FarAddress crtcPort{0x0040, 0x0063};
inline constexpr FarAddress keyboardFlags{0x0040, 0x0017};
inline constexpr FarAddress keyboardFlags2{0x0040, 0x0018};
inline constexpr FarAddress screenRowsMinusOne{0x0040, 0x0084};
inline constexpr FarAddress characterHeight{0x0040, 0x0085};
}  // namespace biosData

}  // namespace platform
