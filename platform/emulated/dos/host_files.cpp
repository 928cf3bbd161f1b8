#include "platform/emulated/dos/host_files.h"

#include <system_error>

#include "platform/host/files/dos_name.h"

namespace platform::dos {

// The same lookup as every other program's DOS names: the exact spelling,
// else the first in name order of those that differ only in case.
std::optional<std::filesystem::path> findHostFile(const std::filesystem::path& directory,
                                                  std::string_view dosName) {
    std::filesystem::path found = findDosName((directory / dosName).string());
    std::error_code error;
    if (!std::filesystem::is_regular_file(found, error)) return std::nullopt;
    return found;
}

}  // namespace platform::dos
