/*
 * Serves file control blocks from host files. Opening turns the block's padded name into a host
 * path and stores that path and the size in the block; a sequential read computes its position
 * from the block and record numbers, reads through a stream opened just for that call, and moves
 * the numbers on. No host file stays open between calls, so closing only forgets the path.
 */
#include "platform/emulated/dos/fcb.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "platform/emulated/dos/critical_error.h"
#include "platform/host/files/dos_error.h"
#include "platform/emulated/dos/host_files.h"

namespace platform::dos {
namespace {

std::string fieldText(std::span<const std::uint8_t> field) {
    std::string text(field.begin(), field.end());
    // For a field of spaces only, the search gives npos, and npos + 1 wraps to 0, so the whole
    // text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string fileNameOf(const FileControlBlock& fcb) {
    std::string name = fieldText(fcb.name);
    std::string extension = fieldText(fcb.extension);
    return extension.empty() ? name : name + "." + extension;
}

}  // namespace

FileControlBlock fileControlBlockFor(std::string_view fileName, std::uint8_t drive) {
    FileControlBlock fcb;
    fcb.drive = drive;
    fcb.name.fill(' ');
    fcb.extension.fill(' ');
    // The first dot splits the name, and overlong parts are cut: "longfilename.text" becomes
    // LONGFILE and TEX. Without a dot, the name is the whole string and the extension stays blank.
    auto dot = fileName.find('.');
    std::string_view name = fileName.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot + 1);
    auto upper = [](char c) {
        return static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(c)));
    };
    std::transform(name.begin(), name.begin() + std::min<std::size_t>(name.size(), 8),
                   fcb.name.begin(), upper);
    std::transform(extension.begin(),
                   extension.begin() + std::min<std::size_t>(extension.size(), 3),
                   fcb.extension.begin(), upper);
    return fcb;
}

std::uint8_t fcbOpen(Dos& dos, FileControlBlock& fcb) {
    int drive = fcb.drive == 0 ? currentDrive(dos) : fcb.drive - 1;
    try {
        std::optional<std::filesystem::path> directory;
        // Each retry looks the drive up again, so a disk put in meanwhile is found; another answer
        // ends the open as not found.
        while (!(directory = driveDirectory(dos, drive))) {
            if (raiseCriticalError(dos, drive, kCriticalDriveNotReady) != CriticalAction::retry)
                return fcbNotFound;
        }
        auto file = findHostFile(*directory, fileNameOf(fcb));
        if (!file) return fcbNotFound;
        std::error_code error;
        auto size = std::filesystem::file_size(*file, error);
        if (error) return fcbNotFound;
        // The drive is stored as a number from 1, so a block opened with 0 keeps its drive when
        // the current one changes.
        fcb.drive = static_cast<std::uint8_t>(drive + 1);
        fcb.currentBlock = 0;
        fcb.recordSize = 0x80;
        fcb.fileSize = static_cast<std::uint32_t>(std::min<std::uintmax_t>(size, 0xFFFFFFFFu));
        fcb.hostFile = *file;
        return fcbDone;
    } catch (const ReturnToInt21Caller& unwound) {
        // The critical error can leave by this exception instead of returning; the low byte of its
        // AX is then the result.
        return static_cast<std::uint8_t>(unwound.ax & 0xFF);
    }
}

std::uint8_t fcbReadSequential(Dos&, FileControlBlock& fcb, std::span<std::uint8_t> dta) {
    if (fcb.recordSize == 0 || dta.size() < fcb.recordSize) return fcbDtaTooSmall;
    // A block is 128 records: block 1, record 2 at 128 bytes each is (128 + 2) * 128 = 16640. The
    // product can pass 32 bits, hence the wide type.
    std::uint64_t position =
        (std::uint64_t{fcb.currentBlock} * 128 + fcb.currentRecord) * fcb.recordSize;
    if (position >= fcb.fileSize) return fcbEndOfFile;
    std::ifstream file(fcb.hostFile, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(position));
    auto wanted = static_cast<std::streamsize>(
        std::min<std::uint64_t>(fcb.recordSize, fcb.fileSize - position));
    // Zeros go in before the read, so a short record is already padded. In a 300-byte file with
    // 128-byte records, the third starts at 256, gets 44 bytes and keeps 84 zeros.
    std::fill(dta.begin(), dta.begin() + fcb.recordSize, 0);
    file.read(reinterpret_cast<char*>(dta.data()), wanted);
    // The host file may have shrunk or gone since the open; then the count really read decides
    // between a partial record and end of file.
    std::streamsize got = file ? wanted : file.gcount();
    if (got <= 0) return fcbEndOfFile;
    if (++fcb.currentRecord == 128) {
        fcb.currentRecord = 0;
        ++fcb.currentBlock;
    }
    return got < fcb.recordSize ? fcbPartialRecord : fcbDone;
}

std::uint8_t fcbClose(Dos&, FileControlBlock& fcb) {
    fcb.hostFile.clear();
    return fcbDone;
}

}  // namespace platform::dos
