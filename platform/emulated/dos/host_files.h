#pragma once
// Finding a DOS file name in a drive's host directory: DOS names have no case,
// so the first entry whose name matches in any case is the file.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::dos {

std::optional<std::filesystem::path> findHostFile(const std::filesystem::path& directory,
                                                  std::string_view dosName);

}  // namespace platform::dos
