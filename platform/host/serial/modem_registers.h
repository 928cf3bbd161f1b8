#pragma once
// The modem control and modem status registers of the PC's serial ports.

#include <cstdint>
#include <optional>

namespace platform::modem {

// Modem control register bits.
inline constexpr std::uint8_t dtr = 0x01;
inline constexpr std::uint8_t rts = 0x02;

// Modem status register bits: the line states, and below them the "changed
// since the last read" bits.
inline constexpr std::uint8_t deltaCts = 0x01;
inline constexpr std::uint8_t deltaDsr = 0x02;
inline constexpr std::uint8_t ringEnded = 0x04;
inline constexpr std::uint8_t deltaDcd = 0x08;
inline constexpr std::uint8_t cts = 0x10;
inline constexpr std::uint8_t dsr = 0x20;
inline constexpr std::uint8_t ri = 0x40;
inline constexpr std::uint8_t dcd = 0x80;

inline constexpr std::uint16_t com1Control = 0x3FC;
inline constexpr std::uint16_t com1Status = 0x3FE;
inline constexpr std::uint16_t com2Control = 0x2FC;
inline constexpr std::uint16_t com2Status = 0x2FE;

struct Register {
    int com;        // 1 or 2
    bool isStatus;  // status register, else control register
};

// Which port's register an I/O address is, if any.
std::optional<Register> registerAt(std::uint16_t address);

// The status register as read now, given the lines and the lines of the
// previous read (for the delta bits).
std::uint8_t statusRegister(std::uint8_t lines, std::uint8_t previousLines);

}  // namespace platform::modem
