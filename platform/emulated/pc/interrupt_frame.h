#pragma once
// How a service routine sees the program that called it, and how it sends
// control elsewhere. A routine installed with RomReturn::interruptReturn is
// given the caller's state as it was at the INT instruction: `cs:ip` is the
// instruction after the INT, `ss:sp` the caller's stack with the interrupt's
// frame taken off again, `flags` the caller's flags. A routine that leaves cs:ip
// alone returns there; one that changes cs:ip passes control to the new address
// with all the registers it set.

#include "platform/emulated/pc/far_callbacks.h"
#include "platform/emulated/pc/real_mode_memory.h"

namespace platform {

inline FarAddress returnAddress(const Registers& registers) {
    return {registers.cs, registers.ip};
}

inline void passControl(Registers& registers, FarAddress to) {
    registers.cs = to.segment;
    registers.ip = to.offset;
}

inline FarAddress stackTop(const Registers& registers) {
    return {registers.ss, registers.sp};
}

inline void pushWord(RealModeMemory& memory, Registers& registers, std::uint16_t value) {
    registers.sp = static_cast<std::uint16_t>(registers.sp - 2);
    memory.writeWord(stackTop(registers), value);
}

// The flags as the caller gets them back: `carry` and `zero` merged in.
inline std::uint16_t mergedFlags(const Registers& registers) {
    std::uint16_t flags = registers.flags & ~std::uint16_t{0x0041};
    if (registers.carry) flags |= 0x0001;
    if (registers.zero) flags |= 0x0040;
    return flags;
}

// Control goes to `handler` as an INT instruction would send it there, with
// the frame of the interrupt on the caller's stack returning to `returnTo`.
inline void enterInterruptHandler(RealModeMemory& memory, Registers& registers, FarAddress handler,
                                  FarAddress returnTo) {
    pushWord(memory, registers, mergedFlags(registers));
    pushWord(memory, registers, returnTo.segment);
    pushWord(memory, registers, returnTo.offset);
    registers.flags &= ~std::uint16_t{0x0300};  // the handler starts with IF and TF clear
    passControl(registers, handler);
}

}  // namespace platform
