#include "menu/start_up.h"

#include <vector>

#include "menu/menu_screen.h"
#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/fcb.h"
#include "platform/emulated/pc/bios_equipment.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu {
namespace {

namespace dos = platform::dos;

constexpr char unableToRead[] = "Unable to read MSGMENU.TXT$";

// The current drive, then A: and on up to `floppyCount` drives, and C: after
// A: when there is only one diskette drive. FCB drive numbers: 0 current, 1 A:.
std::vector<std::uint8_t> messageFileDrives(const ToolMenu& menu) {
    std::vector<std::uint8_t> drives{0};
    for (int drive = 0; drive < menu.floppyCount; ++drive)
        drives.push_back(static_cast<std::uint8_t>(drive + 1));
    if (menu.floppyCount == 1) drives.push_back(3);
    return drives;
}

void readRecords(ToolMenu& menu, dos::FileControlBlock& fcb) {
    fcb.recordSize = recordSize;
    fcb.currentRecord = 0;
    // The area holds 29 records; what a longer file has beyond them is not read.
    for (int k = 0; k < recordCount; ++k) {
        auto dta = std::span<std::uint8_t>(menu.messageArea)
                       .subspan(static_cast<std::size_t>(k) * recordSize, recordSize);
        std::uint8_t result = dos::fcbReadSequential(menu.dos, fcb, dta);
        if (result != dos::fcbDone) break;
    }
}

}  // namespace

bool readMessageFile(ToolMenu& menu) {
    for (std::uint8_t drive : messageFileDrives(menu)) {
        dos::FileControlBlock fcb = dos::fileControlBlockFor(messageFileName, drive);
        if (dos::fcbOpen(menu.dos, fcb) != dos::fcbDone) continue;
        menu.menuDrive = drive == 0 ? dos::currentDrive(menu.dos) : drive - 1;
        readRecords(menu, fcb);
        dos::fcbClose(menu.dos, fcb);
        return true;
    }
    return false;
}

void startUp(ToolMenu& menu) {
    platform::Pc& pc = menu.dos.pc;
    std::uint16_t equipment = platform::bios::equipmentWord(pc);
    menu.floppyCount = (equipment >> 6 & 0x03) + 1;
    if ((equipment & 0x30) == 0x30) {
        menu.videoSegment = platform::monoTextSegment;
        menu.attributes = monoAttributes;
    } else {
        menu.videoSegment = platform::colourTextSegment;
        menu.attributes = colourAttributes;
        platform::bios::setVideoMode(pc, 2);
    }
    menu.startDrive = dos::currentDrive(menu.dos);
    if (!readMessageFile(menu)) {
        dos::printString(menu.dos, {reinterpret_cast<const std::uint8_t*>(unableToRead),
                                    sizeof unableToRead - 1});
        dos::terminateProgram(menu.dos, 0, dos::Termination::normal);
    }
    if (dos::dosVersion(menu.dos).major == 0) {
        printRecord(menu, 21);
        dos::terminateProgram(menu.dos, 0, dos::Termination::normal);
    }
    if (platform::bios::memorySizeKb(pc) < minimumMemoryKb) {
        printRecord(menu, 20);
        dos::terminateProgram(menu.dos, 0, dos::Termination::normal);
    }
}

}  // namespace toolmenu
