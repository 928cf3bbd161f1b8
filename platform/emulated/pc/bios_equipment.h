#pragma once
// BIOS equipment list (INT 11h) and memory size (INT 12h).

#include <cstdint>

#include "platform/emulated/pc/pc.h"

namespace platform::bios {

// Bit 0: diskette drives present; bits 5-4: start-up video (10b colour 80 x 25,
// 11b monochrome); bits 7-6: number of diskette drives minus one.
std::uint16_t equipmentWordFor(const PcConfig& config);

std::uint16_t equipmentWord(const Pc& pc);
std::uint16_t memorySizeKb(const Pc& pc);

}  // namespace platform::bios
