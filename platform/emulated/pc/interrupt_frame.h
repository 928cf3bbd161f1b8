#pragma once
// How an interrupt routine (RomReturn::interruptReturn) sees the program that
// called it: cs:ip is the routine's own address and ss:sp points at the frame
// that INT pushed (IP, CS, FLAGS), as the processor reaches the routine. A
// routine that leaves cs:ip alone returns through that frame, with `carry` and
// `zero` merged into the flags; one that changes cs:ip passes control there
// with all the registers it set.

#include "platform/emulated/pc/far_callbacks.h"
#include "platform/emulated/pc/real_mode_memory.h"

namespace platform {

inline constexpr std::uint16_t interruptEnableFlag = 0x0200;

inline void passControl(Registers& registers, FarAddress to) {
    registers.cs = to.segment;
    registers.ip = to.offset;
}

// Where the interrupt returns to: the instruction after the caller's INT.
inline FarAddress interruptReturnAddress(const RealModeMemory& memory, const Registers& registers) {
    return {memory.readWord({registers.ss, static_cast<std::uint16_t>(registers.sp + 2)}),
            memory.readWord({registers.ss, registers.sp})};
}

inline void setInterruptReturnAddress(RealModeMemory& memory, const Registers& registers,
                                      FarAddress to) {
    memory.writeWord({registers.ss, registers.sp}, to.offset);
    memory.writeWord({registers.ss, static_cast<std::uint16_t>(registers.sp + 2)}, to.segment);
}

// The registers as the caller has them once the interrupt has returned: the
// frame taken off its stack, its flags back, carry and zero as the routine set them.
inline Registers afterInterruptReturn(const RealModeMemory& memory, Registers registers) {
    FarAddress back = interruptReturnAddress(memory, registers);
    registers.flags = memory.readWord({registers.ss, static_cast<std::uint16_t>(registers.sp + 4)});
    registers.sp = static_cast<std::uint16_t>(registers.sp + 6);
    passControl(registers, back);
    return registers;
}

}  // namespace platform
