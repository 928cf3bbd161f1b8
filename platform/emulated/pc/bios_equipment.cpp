/*
 * Packs a PC's configuration into the BIOS equipment word, and reads that word and the memory size
 * back from the BIOS data area.
 */
#include "platform/emulated/pc/bios_equipment.h"

namespace platform::bios {

std::uint16_t equipmentWordFor(const PcConfig& config) {
    unsigned word = 0x0001;
    word |= (config.monochrome ? 0b11u : 0b10u) << 4;
    // One drive is stored as 0, so a colour PC with one drive gets 0021h.
    word |= static_cast<unsigned>(config.floppyDrives - 1) << 6;
    return static_cast<std::uint16_t>(word);
}

std::uint16_t equipmentWord(const Pc& pc) {
    return pc.memory.readWord(biosData::equipmentWord);
}

std::uint16_t memorySizeKb(const Pc& pc) {
    return pc.memory.readWord(biosData::memorySizeKb);
}

}  // namespace platform::bios
