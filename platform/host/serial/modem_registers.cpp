/*
 * Maps I/O addresses to a port's register and packs line states and their changes into a status
 * byte. Nothing is stored here: the caller keeps the lines of each read for the next.
 */
#include "platform/host/serial/modem_registers.h"

namespace platform::modem {

std::optional<Register> registerAt(std::uint16_t address) {
    switch (address) {
        case com1Control:
            return Register{1, false};
        case com1Status:
            return Register{1, true};
        case com2Control:
            return Register{2, false};
        case com2Status:
            return Register{2, true};
        default:
            return std::nullopt;
    }
}

std::uint8_t statusRegister(std::uint8_t lines, std::uint8_t previousLines) {
    std::uint8_t changed = lines ^ previousLines;
    std::uint8_t deltas = 0;
    if (changed & cts) deltas |= deltaCts;
    if (changed & dsr) deltas |= deltaDsr;
    // Only RI going off counts: 0x40 then 0x00 sets 0x04, the reverse sets nothing.
    if ((previousLines & ri) && !(lines & ri)) deltas |= ringEnded;
    if (changed & dcd) deltas |= deltaDcd;
    return static_cast<std::uint8_t>((lines & (cts | dsr | ri | dcd)) | deltas);
}

}  // namespace platform::modem
