#pragma once
// The interrupt vector table at 0000:0000: vector n is the far pointer at 4n.

#include <cstdint>

#include "platform/emulated/pc/real_mode_memory.h"

namespace platform {

inline FarAddress interruptVector(const RealModeMemory& memory, std::uint8_t number) {
    return memory.readFarPointer(FarAddress{0, static_cast<std::uint16_t>(number * 4)});
}

inline void setInterruptVector(RealModeMemory& memory, std::uint8_t number, FarAddress handler) {
    memory.writeFarPointer(FarAddress{0, static_cast<std::uint16_t>(number * 4)}, handler);
}

}  // namespace platform
