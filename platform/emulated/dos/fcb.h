#pragma once
// File-control-block services (functions 0Fh open, 14h sequential read, 10h
// close), the file interface that DOS 1 already had.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

struct FileControlBlock {
    std::uint8_t drive = 0;  // 0 the current drive, 1 A:, 2 B: ...
    std::array<std::uint8_t, 8> name{};
    std::array<std::uint8_t, 3> extension{};
    std::uint16_t currentBlock = 0;
    std::uint16_t recordSize = 0;
    std::uint32_t fileSize = 0;
    std::uint8_t currentRecord = 0;
    // What DOS keeps in the block's reserved bytes: the open file.
    std::filesystem::path hostFile;
};

// A block for "NAME.EXT" on `drive` (0 current), as function 29h would parse it.
FileControlBlock fileControlBlockFor(std::string_view fileName, std::uint8_t drive);

inline constexpr std::uint8_t fcbDone = 0x00;
inline constexpr std::uint8_t fcbNotFound = 0xFF;   // open
inline constexpr std::uint8_t fcbEndOfFile = 0x01;  // read: no data
inline constexpr std::uint8_t fcbDtaTooSmall = 0x02;
inline constexpr std::uint8_t fcbPartialRecord = 0x03;  // read: last record, completed with zeros

// Opens the file; a drive with no disk raises a critical error first.
std::uint8_t fcbOpen(Dos& dos, FileControlBlock& fcb);
// Reads the current record into the disk transfer area and moves on one record.
std::uint8_t fcbReadSequential(Dos& dos, FileControlBlock& fcb, std::span<std::uint8_t> dta);
std::uint8_t fcbClose(Dos& dos, FileControlBlock& fcb);

}  // namespace platform::dos
