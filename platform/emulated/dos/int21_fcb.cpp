// File-control-block functions on a program's FCB in memory: open (0Fh),
// close (10h), sequential read (14h), and parsing a file name into an FCB
// (29h). An FCB's reserved bytes hold the number of its host file.

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/emulated/dos/fcb.h"
#include "platform/emulated/dos/int21_services.h"

namespace platform::dos {
namespace {

namespace field {
// Byte offsets into the FCB in the program's memory. The 32-bit file size lies as two words, at 16
// and 18, and the number of the host file takes a word of the reserved bytes at 24.
constexpr std::uint16_t drive = 0, name = 1, extension = 9, currentBlock = 12, recordSize = 14,
                        fileSize = 16, hostFile = 24, currentRecord = 32;
}

// The FCB proper, after the 7-byte header of an extended FCB.
FarAddress fcbAt(const Dos& dos, const Registers& r) {
    // An extended FCB begins with FFh where a plain one has its drive number, so the first byte
    // tells which of the two DS:DX points to.
    FarAddress at{r.ds, r.dx};
    return dos.pc.memory.readByte(at) == 0xFF ? advance(at, 7) : at;
}

// Gives a host-side copy: changes to it reach the program when writeFcb puts them back.
FileControlBlock readFcb(Dos& dos, FarAddress at) {
    const RealModeMemory& memory = dos.pc.memory;
    FileControlBlock fcb;
    fcb.drive = memory.readByte(advance(at, field::drive));
    memory.read(advance(at, field::name), fcb.name);
    memory.read(advance(at, field::extension), fcb.extension);
    fcb.currentBlock = memory.readWord(advance(at, field::currentBlock));
    fcb.recordSize = memory.readWord(advance(at, field::recordSize));
    // Low word first: 2345h at offset 16 and 0001h at 18 give 12345h.
    fcb.fileSize = memory.readWord(advance(at, field::fileSize)) |
                   std::uint32_t{memory.readWord(advance(at, field::fileSize + 2))} << 16;
    fcb.currentRecord = memory.readByte(advance(at, field::currentRecord));
    std::uint16_t number = memory.readWord(advance(at, field::hostFile));
    // Numbers count from 1, so the zero of an FCB that was not opened means no file. The program
    // can overwrite these bytes, so the upper bound is tested before indexing; otherwise hostFile
    // keeps its default.
    if (number > 0 && number <= dos.services.fcbFiles.size())
        fcb.hostFile = dos.services.fcbFiles[number - 1];
    return fcb;
}

// Leaves the name, the extension and the host file's number in memory as they are; openFcb stores
// the number itself.
void writeFcb(Dos& dos, FarAddress at, const FileControlBlock& fcb) {
    RealModeMemory& memory = dos.pc.memory;
    memory.writeByte(advance(at, field::drive), fcb.drive);
    memory.writeWord(advance(at, field::currentBlock), fcb.currentBlock);
    memory.writeWord(advance(at, field::recordSize), fcb.recordSize);
    memory.writeWord(advance(at, field::fileSize), static_cast<std::uint16_t>(fcb.fileSize));
    memory.writeWord(advance(at, field::fileSize + 2),
                     static_cast<std::uint16_t>(fcb.fileSize >> 16));
    memory.writeByte(advance(at, field::currentRecord), fcb.currentRecord);
}

void openFcb(Dos& dos, Registers& r) {
    FarAddress at = fcbAt(dos, r);
    FileControlBlock fcb = readFcb(dos, at);
    std::uint8_t result = fcbOpen(dos, fcb);
    r.setAl(result);
    // A failed open leaves the program's FCB unchanged.
    if (result != fcbDone) return;
    auto& files = dos.services.fcbFiles;
    // The new size of the list is the file's number: the first file opened gets 1 and readFcb
    // finds it at index 0. The push must therefore come before the number is written.
    files.push_back(fcb.hostFile);
    writeFcb(dos, at, fcb);
    dos.pc.memory.writeWord(advance(at, field::hostFile), static_cast<std::uint16_t>(files.size()));
}

void readFcbSequential(Dos& dos, Registers& r) {
    FarAddress at = fcbAt(dos, r);
    FileControlBlock fcb = readFcb(dos, at);
    if (fcb.hostFile.empty()) {
        r.setAl(fcbEndOfFile);
        return;
    }
    std::vector<std::uint8_t> record(fcb.recordSize);
    std::uint8_t result = fcbReadSequential(dos, fcb, record);
    // The buffer goes to the DTA in its full record size, for a partial record too. The bytes may
    // be code that the program will run, so the machine is told of the change.
    if (result == fcbDone || result == fcbPartialRecord) {
        dos.pc.memory.write(dos.services.dta, record);
        dos.pc.codeMayHaveChanged(linearAddress(dos.services.dta),
                                  static_cast<std::uint32_t>(record.size()));
    }
    // fcbReadSequential worked on the copy, so the position it leaves there must be stored for the
    // next call to go on from it.
    writeFcb(dos, at, fcb);
    r.setAl(result);
}

bool separator(char c) {
    return std::string_view(":.;,=+ \t").find(c) != std::string_view::npos;
}

bool terminator(char c) {
    return static_cast<unsigned char>(c) <= 0x20 ||
           std::string_view(".:;,=+/\"[]<>|\\").find(c) != std::string_view::npos;
}

// Copies a name field from `text` at `at` into `field`, upper-cased; "*" fills
// the rest with "?". Answers whether it had wildcards.
bool parseField(std::string_view text, std::size_t& at, std::span<std::uint8_t> out) {
    bool wildcards = false;
    std::size_t filled = 0;
    while (at < text.size() && !terminator(text[at])) {
        char c = text[at++];
        if (c == '*') {
            wildcards = true;
            while (filled < out.size()) out[filled++] = '?';
            continue;
        }
        if (c == '?') wildcards = true;
        if (filled < out.size())
            out[filled++] = static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::fill(out.begin() + static_cast<long>(filled), out.end(), ' ');
    return wildcards;
}

void parseFileName(Dos& dos, Registers& r) {
    RealModeMemory& memory = dos.pc.memory;
    std::string text;
    // Takes at most 128 characters, with the closing zero or carriage return among them. The
    // 16-bit cast makes the offset wrap inside the segment.
    for (std::uint16_t i = 0; i < 128; ++i) {
        char c = static_cast<char>(memory.readByte({r.ds, static_cast<std::uint16_t>(r.si + i)}));
        text.push_back(c);
        if (c == 0 || c == '\r') break;
    }
    std::size_t at = 0;
    std::uint8_t options = r.al();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if ((options & 1) != 0 && at < text.size() && separator(text[at])) ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;

    FarAddress fcb{r.es, r.di};
    std::uint8_t result = 0;
    if (at + 1 < text.size() && text[at + 1] == ':' &&
        std::isalpha(static_cast<unsigned char>(text[at]))) {
        // The index counts from 0 and the FCB from 1: "c:" gives 2 and stores 3. An FCB drive of 0
        // is the default drive. A bad drive does not stop the parsing; it decides AL at the end,
        // before wildcards are looked at.
        int drive = std::toupper(static_cast<unsigned char>(text[at])) - 'A';
        if (!driveDirectory(dos, drive)) result = 0xFF;
        memory.writeByte(fcb, static_cast<std::uint8_t>(drive + 1));
        at += 2;
    } else if ((options & 2) == 0) {
        memory.writeByte(fcb, 0);
    }
    std::array<std::uint8_t, 8> name;
    std::array<std::uint8_t, 3> extension;
    std::size_t nameStart = at;
    bool wildcards = parseField(text, at, name);
    // Option bit 2 keeps the name already in the FCB when the text has none; bits 1 and 3 do so
    // for the drive and the extension.
    if (at > nameStart || (options & 4) == 0) memory.write(advance(fcb, 1), name);
    bool hasExtension = at < text.size() && text[at] == '.';
    if (hasExtension) {
        ++at;
        wildcards = parseField(text, at, extension) || wildcards;
    }
    if (hasExtension || (options & 8) == 0) {
        if (!hasExtension) extension.fill(' ');
        memory.write(advance(fcb, 9), extension);
    }
    // SI moves past what was parsed: "C:A.TXT" at 0081h leaves 0088h.
    r.si = static_cast<std::uint16_t>(r.si + at);
    r.setAl(result == 0xFF ? 0xFF : wildcards ? 1 : 0);
}

}  // namespace

bool serveFcb(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x0F:
            openFcb(dos, r);
            return true;
        case 0x10:
            r.setAl(fcbDone);
            return true;
        case 0x14:
            readFcbSequential(dos, r);
            return true;
        case 0x29:
            parseFileName(dos, r);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::dos
