#pragma once
// Setting one byte of a 16-bit register (DL, DH, BL, BH, CL, CH).

#include <cstdint>

namespace platform {

inline void setLow(std::uint16_t& word, std::uint8_t value) {
    word = static_cast<std::uint16_t>((word & 0xFF00) | value);
}

inline void setHigh(std::uint16_t& word, std::uint8_t value) {
    word = static_cast<std::uint16_t>((word & 0x00FF) | value << 8);
}

inline std::uint16_t wordOf(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace platform
