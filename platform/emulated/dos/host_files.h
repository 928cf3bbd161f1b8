#pragma once
// Finding a DOS file name in a drive's host directory: DOS names have no case,
// so the entry of exactly that spelling is the file, else the first in name
// order of those that match in another case.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::dos {

std::optional<std::filesystem::path> findHostFile(const std::filesystem::path& directory,
                                                  std::string_view dosName);

}  // namespace platform::dos
