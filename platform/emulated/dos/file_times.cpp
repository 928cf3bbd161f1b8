/*
 * Packs host times into DOS's two 16-bit words and back, both in local time, and fills in a
 * directory entry's attributes, size and time from a single stat.
 */
#include "platform/emulated/dos/file_times.h"

#include <sys/stat.h>

#include <algorithm>

namespace platform::dos {

PackedDateTime packDateTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // Years outside the seven bits counted from 1980 go to the nearest end, while month, day and
    // time stay: 5 March 1975 packs as 5 March 1980.
    int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    return {
        static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2),
        static_cast<std::uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday)};
}

std::time_t unpackDateTime(PackedDateTime packed) {
    std::tm local{};
    local.tm_year = (packed.date >> 9) + 80;
    local.tm_mon = (packed.date >> 5 & 0x0F) - 1;
    local.tm_mday = packed.date & 0x1F;
    local.tm_hour = packed.time >> 11;
    local.tm_min = packed.time >> 5 & 0x3F;
    local.tm_sec = (packed.time & 0x1F) * 2;
    // The packed form has no summer time flag, so mktime works it out for the date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

bool hostEntryInfo(const std::filesystem::path& path, HostEntryInfo& info) {
    struct stat status {};
    // On failure info keeps what it held.
    if (stat(path.c_str(), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) {
        info.attributes = directoryAttribute;
        info.size = 0;
    } else {
        info.attributes = archiveAttribute;
        if ((status.st_mode & S_IWUSR) == 0) info.attributes |= readOnlyAttribute;
        info.size = static_cast<std::uint32_t>(
            std::min<std::uintmax_t>(static_cast<std::uintmax_t>(status.st_size), 0xFFFFFFFFu));
    }
    info.modified = packDateTime(status.st_mtime);
    return true;
}

}  // namespace platform::dos
