/*
 * Loads a DOS program into emulated memory up to the point where it could start, and leaves
 * starting it to the caller. loadProgram finds and reads the host file, going round again when a
 * critical error is answered with retry, then hands the bytes to loadFound. That parses the
 * executable, allocates the environment and then the program block, builds the PSP, places the
 * image and fills in the entry point and stack. dos.currentPsp must stay the parent's until the
 * child's PSP is built, because the environment copy and the parent field read it.
 */
#include "platform/emulated/dos/loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/emulated/dos/critical_error.h"
#include "platform/emulated/dos/dos_names.h"
#include "platform/emulated/dos/executable_header.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

// No program file larger than conventional memory can load.
constexpr std::uintmax_t largestProgramFile = 0xA0000;

// Drive 0 is A:. The name is a view into the caller's string and is valid only as long as that
// string.
struct FileOnDrive {
    int drive = 0;
    std::string_view name;
};

// Clearing bit 5 makes the drive letter upper case: for c:GAME.EXE, 0x63 becomes 0x43, so the
// drive is 2 and the name GAME.EXE. Without a colon in second place the current drive is used.
FileOnDrive splitDrive(const Dos& dos, std::string_view fileName) {
    if (fileName.size() >= 2 && fileName[1] == ':') {
        int drive = (fileName[0] & 0xDF) - 'A';
        return {drive, fileName.substr(2)};
    }
    return {currentDrive(dos), fileName};
}

// The program's host file: the name may carry a drive and a path, relative to
// the drive's current directory.
std::optional<std::filesystem::path> findProgramFile(const Dos& dos, std::string_view fileName) {
    auto path = parseDosPath(dos, fileName);
    if (!std::holds_alternative<DosPath>(path)) return std::nullopt;
    auto location = locateOnHost(dos, std::get<DosPath>(path));
    if (!std::holds_alternative<HostLocation>(location)) return std::nullopt;
    const HostLocation& found = std::get<HostLocation>(location);
    std::error_code error;
    // The error_code overload keeps a host failure from throwing; it counts as no regular file.
    // loadProgram reports an empty result from here as file not found, without a critical error.
    if (!found.exists || !std::filesystem::is_regular_file(found.path, error)) return std::nullopt;
    return found.path;
}

// The file's bytes; a host file that cannot be read counts as a read fault.
std::optional<std::vector<std::uint8_t>> readProgramFile(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // One byte beyond the limit is enough for loadProgram to tell an oversized file: 0xA0000 bytes
    // are read whole, while a larger file gives 0xA0001 bytes and is refused there. An empty file
    // gives an empty vector, not a read failure.
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::min(size, largestProgramFile + 1)));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

// The child's environment: the variables of `source` (the loading program's
// when 0), then the word 1 and the child's own file name, as DOS 3 and later
// give it to the program.
std::uint16_t copyEnvironment(Dos& dos, std::uint16_t source, const std::string& programName,
                              std::uint16_t& copy) {
    RealModeMemory& memory = dos.pc.memory;
    if (source == 0) source = memory.readWord(psp::field(dos.currentPsp, psp::environment));
    std::vector<std::uint8_t> bytes;
    // Up to and including the two zero bytes that end the variables.
    for (std::uint16_t at = 0; at < 0x7FFF; ++at) {
        bytes.push_back(memory.readByte({source, at}));
        // After A=1 and its own zero, the second zero has a zero before it and stops the loop. A
        // zero as the very first byte stops it at once; that empty environment gets its second
        // zero from the line below.
        if (bytes.back() == 0 && (bytes.size() == 1 || bytes[bytes.size() - 2] == 0)) break;
    }
    if (bytes.size() == 1) bytes.push_back(0);
    bytes.push_back(1);
    bytes.push_back(0);
    bytes.insert(bytes.end(), programName.begin(), programName.end());
    bytes.push_back(0);
    auto paragraphs = static_cast<std::uint16_t>((bytes.size() + 15) / 16);
    // The block belongs to the loading program for now, since the child's PSP segment is not known
    // yet; loadFound passes it on.
    BlockResult block = allocateBlock(dos.arena, paragraphs, dos.currentPsp);
    if (block.error != 0) return block.error;
    memory.write({block.segment, 0}, bytes);
    copy = block.segment;
    return 0;
}

// Without a header the image goes to PSP:0100 as it is; with one, it goes to the load segment and
// its segment references are then adjusted. Precondition: the range given by imageOffset and
// imageSize must lie within the file.
void placeImage(RealModeMemory& memory, const ExecutableImage& image,
                const std::vector<std::uint8_t>& file, std::uint16_t pspSegment) {
    auto loadSegment = static_cast<std::uint16_t>(pspSegment + psp::paragraphs);
    auto begin = file.begin() + image.imageOffset;
    std::vector<std::uint8_t> bytes(begin, begin + image.imageSize);
    if (!image.hasHeader) {
        memory.write({pspSegment, 0x100}, bytes);
        return;
    }
    // Image bytes run on past one segment: write them paragraph by paragraph.
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        // Advancing the segment keeps the offset at 0: 40 bytes go out as 16, 16 and 8 in three
        // successive segments.
        std::size_t count = std::min<std::size_t>(16, bytes.size() - at);
        memory.write({static_cast<std::uint16_t>(loadSegment + at / 16), 0},
                     std::span(bytes).subspan(at, count));
    }
    // Must follow the copy, as the words are read back from memory. Such a word holds a segment
    // counted from the start of the image: with load segment 0x1234, a stored 0x0010 becomes
    // 0x1244.
    for (const Relocation& fixup : image.relocations) {
        FarAddress at{static_cast<std::uint16_t>(loadSegment + fixup.segment), fixup.offset};
        memory.writeWord(at, static_cast<std::uint16_t>(memory.readWord(at) + loadSegment));
    }
}

// Returns 0 or a DOS error code. On failure the blocks taken here are given back and
// dos.currentPsp is unchanged; the entry and stack in the parameter block are written only once
// both allocations have succeeded.
std::uint16_t loadFound(Dos& dos, const std::filesystem::path& hostFile,
                        const std::vector<std::uint8_t>& file, FileOnDrive where,
                        LoadParameterBlock& block) {
    std::optional<ExecutableImage> image = readExecutable(file);
    if (!image) return kDosBadFormat;
    std::uint32_t imageParagraphs = image->imageParagraphs();
    std::uint32_t needed = psp::paragraphs + imageParagraphs + image->minimumAllocation;
    // Counted in 32 bits, because a maximumAllocation of 0xFFFF plus the image would overflow 16.
    // A program without a header asks for everything, which the cap below turns into the whole
    // largest free block.
    std::uint32_t wanted =
        image->hasHeader ? psp::paragraphs + imageParagraphs + image->maximumAllocation : 0xFFFF;

    std::uint16_t environment = 0;
    // The environment comes first, because the program block may take the whole largest free block
    // and leave no room for it.
    if (std::uint16_t error = copyEnvironment(dos, block.environment,
                                              dosPathName(where.drive, where.name), environment))
        return error;
    // Measured after the environment is taken, so that the program is compared with what is really
    // left.
    std::uint16_t largest = largestFreeBlock(dos.arena);
    if (needed > largest) {
        freeBlock(dos.arena, environment);
        return kDosInsufficientMemory;
    }
    auto size = static_cast<std::uint16_t>(std::min<std::uint32_t>(wanted, largest));
    BlockResult program = allocateBlock(dos.arena, size, dos.currentPsp);
    if (program.error != 0) {
        freeBlock(dos.arena, environment);
        return program.error;
    }
    std::uint16_t child = program.segment;
    RealModeMemory& memory = dos.pc.memory;
    // Both blocks become the child's own, so that freeing by owner covers them together.
    setBlockOwner(memory, environment, child);
    setBlockOwner(memory, child, child);
    // The three vectors are saved as they stand before the child can change them. The first field
    // is the segment just past the child's block.
    psp::build(memory, child,
               psp::Fields{static_cast<std::uint16_t>(child + size), dos.currentPsp, environment,
                           interruptVector(memory, 0x22), interruptVector(memory, 0x23),
                           interruptVector(memory, 0x24)});
    placeImage(memory, *image, file, child);
    dos.pc.codeMayHaveChanged(linearAddress({child, 0}),
                              std::uint32_t{psp::paragraphs} * 16 + image->imageSize);

    auto loadSegment = static_cast<std::uint16_t>(child + psp::paragraphs);
    if (image->hasHeader) {
        block.initialEntry = {static_cast<std::uint16_t>(loadSegment + image->initialCs),
                              image->initialIp};
        block.initialStack = {static_cast<std::uint16_t>(loadSegment + image->initialSs),
                              image->initialSp};
    } else {
        block.initialEntry = {child, 0x100};
        block.initialStack = {child, 0xFFFE};
        // A RET from the program's top level goes to PSP:0000, its INT 20h.
        memory.writeWord(block.initialStack, 0);
    }
    dos.loadedPrograms.push_back(
        {child, block.initialEntry, hostFile, dosPathName(where.drive, where.name)});
    dos.currentPsp = child;
    // The default transfer area shares the PSP's command-tail bytes, so a program's disk calls can
    // write over its tail.
    dos.services.dta = {child, psp::tailLength};
    return 0;
}

}  // namespace

std::uint16_t loadProgram(Dos& dos, std::string_view fileName, LoadParameterBlock& block) {
    FileOnDrive where = splitDrive(dos, fileName);
    // Called once, before any check, so failed loads are reported too and a retry does not repeat
    // the report.
    dos.onLoadAttempt(where.drive, where.name);
    try {
        // Only a retry answer goes round again, and it starts from the drive, so the file is
        // located and read afresh. Every other path returns.
        while (true) {
            auto directory = driveDirectory(dos, where.drive);
            if (!directory) {
                if (raiseCriticalError(dos, where.drive, kCriticalDriveNotReady) ==
                    CriticalAction::retry)
                    continue;
                return kDosFailedOnInt24;
            }
            std::optional<std::filesystem::path> hostFile = findProgramFile(dos, fileName);
            if (!hostFile) return kDosFileNotFound;
            auto file = readProgramFile(*hostFile);
            if (!file) {
                if (raiseCriticalError(dos, where.drive, kCriticalReadFault) ==
                    CriticalAction::retry)
                    continue;
                return kDosFailedOnInt24;
            }
            if (file->size() > largestProgramFile) return kDosInsufficientMemory;
            return loadFound(dos, *hostFile, *file, where, block);
        }
    } catch (const ReturnToInt21Caller& unwound) {
        // A critical-error handler went straight back to the caller of INT 21h, so its AX replaces
        // the code this function would have given.
        return unwound.ax;
    }
}

}  // namespace platform::dos
