/*
 * Puts host routines behind the BIOS interrupts by giving each a ROM address and pointing its
 * vector there, so that a program's INT and a host call through the vector reach the same code.
 */
#include "platform/emulated/pc/bios_services.h"

#include "platform/emulated/pc/bios_equipment.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::bios {

void installBiosServices(Pc& pc) {
    FarCallbacks& rom = pc.callbacks;
    auto install = [&](std::uint8_t vector, std::string name, FarCallback routine) {
        // An INT pushes the flags as well as the return address, hence the interrupt form of
        // return.
        setInterruptVector(
            pc.memory, vector,
            rom.addInRom(std::move(name), std::move(routine), RomReturn::interruptReturn));
    };
    // The routines hold pc by reference and are stored in its own callbacks, so the Pc must stay
    // where it is.
    install(0x10, "BIOS video", [&pc](Registers& r) { serveVideo(pc, r); });
    install(0x11, "BIOS equipment list", [&pc](Registers& r) { r.ax = equipmentWord(pc); });
    install(0x12, "BIOS memory size", [&pc](Registers& r) { r.ax = memorySizeKb(pc); });
    install(0x16, "BIOS keyboard", [&pc](Registers& r) { serveKeyboard(pc, r); });
    install(0x1A, "BIOS time of day", [&pc](Registers& r) { serveClock(pc, r); });
}

}  // namespace platform::bios
