#pragma once
// What the loader needs from a program file: an MZ executable's header, or a
// flat image (no header), which loads at offset 100h of its PSP.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::dos {

struct Relocation {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;  // relative to the load segment
};

struct ExecutableImage {
    bool hasHeader = false;
    // Relative to the load segment (PSP + 10h) for an MZ file.
    std::uint16_t initialCs = 0, initialIp = 0, initialSs = 0, initialSp = 0;
    std::uint16_t minimumAllocation = 0, maximumAllocation = 0xFFFF;  // paragraphs
    std::uint32_t imageOffset = 0;  // where the image starts in the file
    std::uint32_t imageSize = 0;    // bytes
    std::vector<Relocation> relocations;

    std::uint32_t imageParagraphs() const { return (imageSize + 15) / 16; }
};

// The file's image, or nothing when its header is inconsistent or a flat image
// is too large for one segment.
std::optional<ExecutableImage> readExecutable(std::span<const std::uint8_t> file);

// An MZ header of `headerSize` bytes (a multiple of 16, at least 32) for an
// image of `imageSize` bytes, for tools and tests that write small programs.
std::vector<std::uint8_t> makeExecutableHeader(std::uint16_t initialCs, std::uint16_t initialIp,
                                               std::uint32_t imageSize,
                                               std::uint16_t minimumAllocation = 0x10);

}  // namespace platform::dos
