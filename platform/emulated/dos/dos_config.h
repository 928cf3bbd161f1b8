#pragma once
// The emulated DOS: DOS_VERSION (default 5.0); DOS_DRIVE_A ... DOS_DRIVE_Z, the
// host directory of each drive (a drive without one has no disk in it, and C:
// is the working directory unless DOS_DRIVE_C says otherwise); DOS_CURRENT_DRIVE
// (default C); DOS_RUNNER, the host command that runs a started program.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/emulated/pc/environment.h"

namespace platform::dos {

inline constexpr int driveCount = 26;

struct DosConfig {
    std::uint8_t majorVersion = 5;
    std::uint8_t minorVersion = 0;
    std::array<std::optional<std::filesystem::path>, driveCount> driveDirectories;
    int currentDrive = 2;  // 0 is A:
    std::optional<std::string> runner;
};

// The configuration, or a message naming the variable that has a bad value.
std::variant<DosConfig, std::string> dosConfigFrom(const Environment& environment,
                                                   const std::filesystem::path& workingDirectory);

inline char driveLetter(int drive) {
    return static_cast<char>('A' + drive);
}

}  // namespace platform::dos
