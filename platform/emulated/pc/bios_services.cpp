#include "platform/emulated/pc/bios_services.h"

#include "platform/emulated/pc/bios_equipment.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/host/clock/clock.h"

namespace platform::bios {

void installBiosServices(Pc& pc) {
    FarCallbacks& rom = pc.callbacks;
    auto install = [&](std::uint8_t vector, std::string name, FarCallback routine) {
        setInterruptVector(
            pc.memory, vector,
            rom.addInRom(std::move(name), std::move(routine), RomReturn::interruptReturn));
    };
    install(0x10, "BIOS video", [&pc](Registers& r) { serveVideo(pc, r); });
    install(0x11, "BIOS equipment list", [&pc](Registers& r) { r.ax = equipmentWord(pc); });
    install(0x12, "BIOS memory size", [&pc](Registers& r) { r.ax = memorySizeKb(pc); });
    install(0x16, "BIOS keyboard", [&pc](Registers& r) { serveKeyboard(pc, r); });
    install(0x1A, "BIOS time of day", [&pc](Registers& r) { serveClock(pc, r); });

    DosDateTime now = hostClock().now();
    pc.memory.writeWord(biosData::timerTicks, 0);
    std::uint32_t ticks = ticksSinceMidnight(now.hour, now.minute, now.second, now.hundredths);
    pc.memory.writeWord(biosData::timerTicks, static_cast<std::uint16_t>(ticks & 0xFFFF));
    pc.memory.writeWord(advance(biosData::timerTicks, 2), static_cast<std::uint16_t>(ticks >> 16));
    pc.memory.writeByte(biosData::midnightPassed, 0);
}

}  // namespace platform::bios
