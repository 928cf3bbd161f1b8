#pragma once
// DOS error codes as the functions return them in AX with the carry flag set.

#include <cstdint>

namespace platform::dos {

inline constexpr std::uint16_t errorFileNotFound = 2;
inline constexpr std::uint16_t errorPathNotFound = 3;
inline constexpr std::uint16_t errorArenaTrashed = 7;
inline constexpr std::uint16_t errorNotEnoughMemory = 8;
inline constexpr std::uint16_t errorInvalidBlock = 9;
inline constexpr std::uint16_t errorBadFormat = 11;
inline constexpr std::uint16_t errorFailedOnInt24 = 83;

// Critical error codes, as INT 24h receives them in the low byte of DI.
inline constexpr std::uint8_t criticalDriveNotReady = 0x02;
inline constexpr std::uint8_t criticalReadFault = 0x0B;

}  // namespace platform::dos
