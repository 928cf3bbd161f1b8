#pragma once
// DOS's packed date and time of a file (as in directory entries, function 57h
// and the find data), in the host's local time, and a host entry's attributes.

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace platform::dos {

struct PackedDateTime {
    std::uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
    std::uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};

PackedDateTime packDateTime(std::time_t when);
std::time_t unpackDateTime(PackedDateTime packed);

inline constexpr std::uint8_t readOnlyAttribute = 0x01;
inline constexpr std::uint8_t hiddenAttribute = 0x02;
inline constexpr std::uint8_t systemAttribute = 0x04;
inline constexpr std::uint8_t volumeAttribute = 0x08;
inline constexpr std::uint8_t directoryAttribute = 0x10;
inline constexpr std::uint8_t archiveAttribute = 0x20;

// Folders are directories; files are archive, and read-only when the owner
// may not write them.
struct HostEntryInfo {
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
    PackedDateTime modified;
};
bool hostEntryInfo(const std::filesystem::path& path, HostEntryInfo& info);

}  // namespace platform::dos
