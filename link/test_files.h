/*
 * Writes and reads whole files in binary mode, so line ends stay as they are; a file that cannot
 * be opened reads as empty.
 */
#pragma once
// Whole files as bytes, for tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace varlink::testing {

inline void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace varlink::testing
