#include "platform/emulated/dos/host_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform::dos {

std::optional<std::filesystem::path> findHostFile(const std::filesystem::path& directory,
                                                  std::string_view dosName) {
    auto sameName = [dosName](const std::string& name) {
        return std::equal(name.begin(), name.end(), dosName.begin(), dosName.end(),
                          [](char a, char b) {
                              return std::toupper(static_cast<unsigned char>(a)) ==
                                     std::toupper(static_cast<unsigned char>(b));
                          });
    };
    std::error_code error;
    for (std::filesystem::directory_iterator entries(directory, error), end;
         !error && entries != end; entries.increment(error)) {
        if (sameName(entries->path().filename().string()) && entries->is_regular_file(error))
            return entries->path();
    }
    return std::nullopt;
}

}  // namespace platform::dos
