/*
 * Turns the bytes of a program file into the values a loader needs, and builds a small MZ header
 * in the same layout. The reader decides by the first two bytes between a flat image and an MZ
 * file, and checks the header's sizes against the file before it cuts out the image and copies the
 * relocations. The writer fills the fields that the reader takes, so its header followed by the
 * image bytes reads back as the same program.
 */
#include "platform/emulated/dos/executable_header.h"

#include <algorithm>

namespace platform::dos {
namespace {

// Low byte first; the caller must know that at + 1 is still inside the file.
std::uint16_t wordAt(std::span<const std::uint8_t> file, std::size_t at) {
    return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// 65278 bytes: a 64 KB segment less the 100h bytes below the image and one word at the top.
constexpr std::uint32_t flatImageLimit = 0x10000 - 0x100 - 2;

}  // namespace

std::optional<ExecutableImage> readExecutable(std::span<const std::uint8_t> file) {
    ExecutableImage image;
    bool signature = file.size() >= 2 &&
                     ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
    if (!signature) {
        if (file.size() > flatImageLimit) return std::nullopt;
        image.imageSize = static_cast<std::uint32_t>(file.size());
        return image;
    }
    // The fixed fields read below end at 19h, so this length check covers them all.
    if (file.size() < 0x1C) return std::nullopt;
    image.hasHeader = true;
    std::uint32_t lastPageBytes = wordAt(file, 0x02);
    std::uint32_t pages = wordAt(file, 0x04);
    std::uint32_t relocationCount = wordAt(file, 0x06);
    std::uint32_t headerBytes = std::uint32_t{wordAt(file, 0x08)} * 16;
    image.minimumAllocation = wordAt(file, 0x0A);
    image.maximumAllocation = wordAt(file, 0x0C);
    image.initialSs = wordAt(file, 0x0E);
    image.initialSp = wordAt(file, 0x10);
    image.initialIp = wordAt(file, 0x14);
    image.initialCs = wordAt(file, 0x16);
    std::uint32_t relocationTable = wordAt(file, 0x18);

    if (pages == 0 || lastPageBytes > 511) return std::nullopt;
    // The last page counts only its used bytes, and 0 means that it is full: 3 pages with 10 in
    // the last give 2 * 512 + 10 = 1034 bytes, 3 pages with 0 give 1536.
    std::uint32_t total = lastPageBytes == 0 ? pages * 512 : (pages - 1) * 512 + lastPageBytes;
    // A file cut short loads what it has, as DOS does.
    total = std::min<std::uint32_t>(total, static_cast<std::uint32_t>(file.size()));
    // The upper bound keeps total - headerBytes from wrapping below zero.
    if (headerBytes < 0x1C || headerBytes > total) return std::nullopt;
    // Two 16-bit values cannot overflow this 32-bit sum, and once it fits the file the loop below
    // needs no checks of its own.
    if (relocationTable + relocationCount * 4 > file.size()) return std::nullopt;
    image.imageOffset = headerBytes;
    image.imageSize = total - headerBytes;
    for (std::uint32_t i = 0; i < relocationCount; ++i) {
        std::size_t at = relocationTable + i * 4;
        image.relocations.push_back({wordAt(file, at), wordAt(file, at + 2)});
    }
    return image;
}

std::vector<std::uint8_t> makeExecutableHeader(std::uint16_t initialCs, std::uint16_t initialIp,
                                               std::uint32_t imageSize,
                                               std::uint16_t minimumAllocation) {
    std::vector<std::uint8_t> header(32, 0);
    std::uint32_t total = static_cast<std::uint32_t>(header.size()) + imageSize;
    header[0] = 'M';
    header[1] = 'Z';
    // For a 100-byte image total is 132: 132 bytes in 1 page. For 480 it is 512: remainder 0 in 1
    // page, which the reader takes as a full page.
    putWord(header, 0x02, total % 512);
    putWord(header, 0x04, (total + 511) / 512);
    putWord(header, 0x08, static_cast<std::uint32_t>(header.size() / 16));
    putWord(header, 0x0A, minimumAllocation);
    putWord(header, 0x0C, 0xFFFF);
    putWord(header, 0x0E, initialCs);  // stack in the code segment, at its top
    putWord(header, 0x10, 0xFFFE);
    putWord(header, 0x14, initialIp);
    putWord(header, 0x16, initialCs);
    // The relocation count stays 0, so this offset names an empty table inside the 32 bytes.
    putWord(header, 0x18, 0x1C);
    return header;
}

}  // namespace platform::dos
