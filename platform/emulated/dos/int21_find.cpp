// The disk transfer area (1Ah, 2Fh) and find first / find next (4Eh, 4Fh). A
// search keeps its state in the first 21 bytes of the DTA, as DOS does, so
// that a program may hold several: the drive, the pattern in 11 characters,
// the attributes searched for, the number of the next entry and the folder
// (a number in DOS's list of searched host folders). Entries come in name order.

#include <algorithm>
#include <system_error>

#include "platform/emulated/dos/dos_names.h"
#include "platform/emulated/dos/file_times.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

namespace dta {
// The pattern fills bytes 1 to 11, and nextEntry and folder are words at 13 and 15, so the state
// ends at byte 16. Bytes 17 to 20 stay zero from findFirst's fill.
constexpr std::uint16_t drive = 0, pattern = 1, attributes = 12, nextEntry = 13, folder = 15;
// The result starts right behind the 21 bytes of state. The size is a double word in bytes 26 to
// 29, and the name takes 13 bytes from 30 on.
constexpr std::uint16_t foundAttribute = 21, foundTime = 22, foundDate = 24, foundSize = 26,
                        foundName = 30;
}  // namespace dta

struct FolderEntry {
    std::string name;
    std::filesystem::path hostPath;
};

// The entries that DOS can name, "." and ".." first in any folder but the root.
std::vector<FolderEntry> folderEntries(const std::filesystem::path& folder, bool isRoot) {
    // The list is built anew for each call, so an entry number keeps its meaning only while the
    // folder's contents stay the same. A folder that can't be read is no failure here: the loop
    // ends at the error and the entries gathered so far are kept.
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string hostName = it->path().filename().string();
        if (auto name = dosNameOf(hostName)) entries.push_back({*name, it->path()});
    }
    // Directory iteration has no fixed order, so the sort is what makes entry numbers repeatable
    // between calls. The host path breaks ties, which settles which of two files with the same DOS
    // name comes first.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.name != b.name ? a.name < b.name : a.hostPath < b.hostPath;
    });
    // Host names that map to one DOS name would show up as duplicates; the one with the smaller
    // host path stays. std::unique compares neighbours only, so this has to follow the sort.
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const FolderEntry& a, const FolderEntry& b) { return a.name == b.name; }),
        entries.end());
    // These go in after the sort, as names such as "!A" would otherwise sort before them.
    // Inserting ".." first and "." second leaves "." as entry 0 and ".." as entry 1.
    if (!isRoot) {
        entries.insert(entries.begin(), {"..", folder / ".."});
        entries.insert(entries.begin(), {".", folder});
    }
    return entries;
}

// Gives a folder its number, reusing the old one if it was searched before. Numbers are positions
// in the list and sit in DTAs in the program's memory, so removing or reordering folders would
// send running searches to the wrong place.
std::uint16_t folderNumber(Dos& dos, const std::filesystem::path& folder) {
    auto& folders = dos.services.searchFolders;
    auto found = std::find(folders.begin(), folders.end(), folder);
    if (found != folders.end()) return static_cast<std::uint16_t>(found - folders.begin());
    folders.push_back(folder);
    return static_cast<std::uint16_t>(folders.size() - 1);
}

// Looks from entry `from` of the search in the DTA on; fills in the found
// entry and the number of the next one.
bool continueSearch(Dos& dos, FarAddress at, std::uint16_t from) {
    RealModeMemory& memory = dos.pc.memory;
    std::uint16_t folderIndex = memory.readWord(advance(at, dta::folder));
    // The number comes from memory that the program can overwrite, or from a DTA that never held a
    // search, so it is checked before it is used as an index.
    if (folderIndex >= dos.services.searchFolders.size()) return false;
    const std::filesystem::path& folder = dos.services.searchFolders[folderIndex];
    std::array<char, 11> pattern;
    memory.read(advance(at, dta::pattern),
                std::span(reinterpret_cast<std::uint8_t*>(pattern.data()), pattern.size()));
    std::uint8_t wanted = memory.readByte(advance(at, dta::attributes));
    bool isRoot = (memory.readByte(advance(at, dta::drive)) & 0x80) != 0;
    std::vector<FolderEntry> entries = folderEntries(folder, isRoot);
    // A start at or past the end skips the loop and counts as no match.
    for (std::size_t i = from; i < entries.size(); ++i) {
        HostEntryInfo info;
        // An entry whose host information can't be read, for instance because it has just been
        // deleted, is passed over and does not end the search.
        if (!matchesPattern(paddedName(entries[i].name), pattern) ||
            !hostEntryInfo(entries[i].hostPath, info))
            continue;
        // Without the directory bit the search passes over folders; with it, files and folders are
        // both found.
        if ((info.attributes & directoryAttribute) != 0 && (wanted & directoryAttribute) == 0)
            continue;
        // A match at entry 4 stores 5, where findNext resumes.
        memory.writeWord(advance(at, dta::nextEntry), static_cast<std::uint16_t>(i + 1));
        memory.writeByte(advance(at, dta::foundAttribute), info.attributes);
        memory.writeWord(advance(at, dta::foundTime), info.modified.time);
        memory.writeWord(advance(at, dta::foundDate), info.modified.date);
        // The size is written low word first: 0x00012345 puts 0x2345 at 26 and 0x0001 at 28.
        memory.writeWord(advance(at, dta::foundSize), static_cast<std::uint16_t>(info.size));
        memory.writeWord(advance(at, dta::foundSize + 2),
                         static_cast<std::uint16_t>(info.size >> 16));
        // Eight characters, a dot and three more make 12, so the zeroed array leaves at least one
        // zero byte to end the name.
        std::array<std::uint8_t, 13> name{};
        std::copy(entries[i].name.begin(), entries[i].name.end(), name.begin());
        memory.write(advance(at, dta::foundName), name);
        return true;
    }
    // Leaves the search at its end, so that a further find next fails again.
    memory.writeWord(advance(at, dta::nextEntry), static_cast<std::uint16_t>(entries.size()));
    return false;
}

// The path and folder are checked before the DTA is touched, so a bad path leaves an earlier
// search intact. A valid folder without a match does overwrite it.
void findFirst(Dos& dos, Registers& r) {
    std::string text = readAsciiz(dos, r.ds, r.dx);
    auto parsed = parseDosPath(dos, text);
    if (auto* error = std::get_if<int>(&parsed)) return fail(dos, r, *error);
    DosPath path = std::get<DosPath>(parsed);
    bool wildcards = text.find_first_of("?*") != std::string::npos;
    std::uint8_t wanted = r.cl();
    if (wanted == volumeAttribute || path.parts.empty())
        return fail(dos, r, kDosNoMoreFiles);  // the drives have no volume labels
    // The last part is the pattern and the rest names the folder: \GAMES\*.EXE searches GAMES for
    // *.EXE.
    std::string pattern = path.parts.back();
    path.parts.pop_back();
    auto folder = locateOnHost(dos, path);
    if (auto* error = std::get_if<int>(&folder)) return fail(dos, r, *error);
    HostEntryInfo folderInfo;
    const HostLocation& location = std::get<HostLocation>(folder);
    if (!location.exists || !hostEntryInfo(location.path, folderInfo) ||
        (folderInfo.attributes & directoryAttribute) == 0)
        return fail(dos, r, kDosPathNotFound);

    RealModeMemory& memory = dos.pc.memory;
    FarAddress at = dos.services.dta;
    // Clears the search state only; the result fields keep their old contents until an entry is
    // found.
    memory.fill(at, dta::foundAttribute, 0);
    // Bit 7 marks the root, which continueSearch reads back to leave out "." and "..". Drive 2
    // gives 0x83 in its root and 0x03 in a folder below it. The test relies on the pattern having
    // been taken off path.parts already.
    memory.writeByte(advance(at, dta::drive),
                     static_cast<std::uint8_t>((path.drive + 1) | (path.parts.empty() ? 0x80 : 0)));
    std::array<char, 11> padded = paddedName(pattern);
    memory.write(advance(at, dta::pattern),
                 std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size()));
    memory.writeByte(advance(at, dta::attributes), wanted);
    memory.writeWord(advance(at, dta::folder), folderNumber(dos, location.path));
    // A plain name that isn't there is a missing file, while a pattern without matches is an
    // exhausted search.
    if (!continueSearch(dos, at, 0))
        return fail(dos, r, wildcards ? kDosNoMoreFiles : kDosFileNotFound);
    succeed(r);
}

void findNext(Dos& dos, Registers& r) {
    FarAddress at = dos.services.dta;
    // Everything but the DTA's address comes from the DTA itself, so a program switches between
    // searches by setting another address with 1Ah.
    if (!continueSearch(dos, at, dos.pc.memory.readWord(advance(at, dta::nextEntry))))
        return fail(dos, r, kDosNoMoreFiles);
    succeed(r);
}

}  // namespace

bool serveFind(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x1A:
            dos.services.dta = {r.ds, r.dx};
            return true;
        case 0x2F:
            r.es = dos.services.dta.segment;
            r.bx = dos.services.dta.offset;
            return true;
        case 0x4E:
            findFirst(dos, r);
            return true;
        case 0x4F:
            findNext(dos, r);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::dos
