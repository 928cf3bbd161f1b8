/*
 * Brings the machine to its start state: vectors and clock first, then the BIOS data area, both
 * text screens filled with spaces in attribute 07h, the video mode and the BIOS services.
 */
#include "platform/emulated/pc/pc.h"

#include "platform/emulated/pc/bios_equipment.h"
#include "platform/emulated/pc/bios_services.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/rom_stubs.h"

namespace platform {

void powerOn(Pc& pc, const PcConfig& config) {
    pc.config = config;
    // 256 vectors of 4 bytes each. Cleared before anything is installed, as a later fill would
    // wipe the handlers.
    pc.memory.fill(FarAddress{0, 0}, 0x400, 0);
    installRomRoutines(pc);
    installTimerInterrupt(pc);
    countTicks(pc.memory, ticksSinceMidnight());
    pc.memory.writeWord(biosData::equipmentWord, bios::equipmentWordFor(config));
    pc.memory.writeWord(biosData::memorySizeKb, static_cast<std::uint16_t>(config.memoryKb));
    // Both screens start blank; the adapter's own one is shown.
    for (std::uint16_t segment : {colourTextSegment, monoTextSegment})
        for (std::uint32_t cell = 0; cell < textPageBytes; cell += 2)
            pc.memory.writeWord(FarAddress{segment, static_cast<std::uint16_t>(cell)}, 0x0720);
    bios::setVideoMode(pc, config.monochrome ? 7 : 3);
    bios::installBiosServices(pc);
}

}  // namespace platform
