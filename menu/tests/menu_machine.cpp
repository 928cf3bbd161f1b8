/*
 * Builds the emulated PC the menu tests run on, along with the message file and stub tools they
 * put on its drives. A test creates the machine, writes files, sets its hook and types keys, and
 * then calls run(), which boots DOS and returns when the menu ends. The screen readers take
 * characters and attributes straight from video memory, so they work inside a hook as well as
 * afterwards.
 */
#include "menu/tests/menu_machine.h"

#include <cstdio>
#include <fstream>

#include "menu/launch_table.h"
#include "platform/emulated/dos/executable_header.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu::testing {

std::string messageRecord(int k) {
    char text[41];
    switch (k) {
        case 20:
            return "Too little memory$";
        case 21:
            return "DOS too old$";
        case 24:
            return "First:$";
        case 25:
            return "Second:$";
        case 26:
            return "Third:$";
        default:
            std::snprintf(text, sizeof text, "Record %02d", k);
            return text;
    }
}

std::string testMessageFile(int records) {
    std::string file;
    for (int k = 0; k < records; ++k) {
        // Padding to the fixed record size puts record k at byte k * recordSize; fewer records
        // give a shorter file.
        std::string record = messageRecord(k);
        record.resize(recordSize, ' ');
        file += record;
    }
    return file;
}

// The image is loaded 0x10 paragraphs after the PSP, so `pspDistance` must be at least 0x10 or the
// subtraction wraps. For 0x19 the image has 9 paragraphs, 144 zero bytes, before the code, and the
// header's code segment is 9.
std::string stubTool(std::uint16_t pspDistance, std::uint16_t minimumAllocation) {
    // The first instruction of the code segment ends the program.
    std::string image(std::size_t{pspDistance - 0x10u} * 16, '\0');
    image += "\xCD\x20";
    auto header = platform::dos::makeExecutableHeader(
        static_cast<std::uint16_t>(pspDistance - 0x10), 0, static_cast<std::uint32_t>(image.size()),
        minimumAllocation);
    return std::string(header.begin(), header.end()) + image;
}

MenuMachine::MenuMachine(platform::PcConfig pcConfig) {
    platform::powerOn(pc, pcConfig);
    dosConfig.driveDirectories[2] = drive(2);
    dosConfig.runner = "recording runner";  // tools go to `starter`
}

std::filesystem::path MenuMachine::drive(int number) {
    // A reference, so the new folder is entered in the configuration too; a drive without an entry
    // has no disk.
    auto& directory = dosConfig.driveDirectories[static_cast<std::size_t>(number)];
    if (!directory) {
        folders_.push_back(std::make_unique<testsupport::TempDir>());
        directory = folders_.back()->path();
    }
    return *directory;
}

void MenuMachine::writeFile(int driveNumber, const std::string& name, const std::string& contents) {
    std::ofstream(drive(driveNumber) / name, std::ios::binary) << contents;
}

int MenuMachine::run() {
    dos = std::make_unique<platform::dos::Dos>(pc, keys, starter, dosConfig);
    dos->onLoadAttempt = [this](int driveNumber, std::string_view) {
        loadDrives.push_back(driveNumber);
    };
    // The test's hook is copied into the new one, so it must be set before run(). The screen is
    // saved first and does not include what the hook itself writes.
    keys.beforeRead = [this, hook = keys.beforeRead] {
        screenAtLastRead = screen();
        hook();
    };
    // The menu works on `*dos` and must not outlive it.
    menu = std::make_unique<ToolMenu>(*dos, platform::dos::bootDos(*dos));
    return runToolMenu(*menu);
}

std::string MenuMachine::text(int row, int column, int count) const {
    std::string shown;
    std::uint16_t segment = platform::bios::videoSegment(pc);
    for (int i = 0; i < count; ++i)
        shown +=
            static_cast<char>(pc.memory.readByte({segment, platform::cellOffset(row, column + i)}));
    return shown;
}

std::uint8_t MenuMachine::attribute(int row, int column) const {
    std::uint16_t segment = platform::bios::videoSegment(pc);
    // A cell is two bytes, the character and then its attribute.
    return pc.memory.readByte(
        {segment, static_cast<std::uint16_t>(platform::cellOffset(row, column) + 1)});
}

std::string MenuMachine::screen() const {
    std::string all;
    // The line break makes a row 81 characters long: row 22, column 25 is at 22 * 81 + 25 = 1807.
    for (int row = 0; row < platform::textRows; ++row)
        all += text(row, 0, platform::textColumns) + "\n";
    return all;
}

}  // namespace toolmenu::testing

namespace toolmenu::testing {

std::string MenuMachine::shownAtLastRead(int row, int column, int count) const {
    // Uses the row length of screen(): row 3, column 20 is at 263. Before the first read the saved
    // screen is empty, and substr throws for a position past its end.
    return screenAtLastRead.substr(static_cast<std::size_t>(row * 81 + column),
                                   static_cast<std::size_t>(count));
}

}  // namespace toolmenu::testing
