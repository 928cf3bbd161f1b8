/*
 * Runs the menu inside the test process on a MenuMachine and checks what it does before and around
 * its first prompt: finding the message file, loading it into the fixed message area, and testing
 * the DOS version and memory. Each test sets the drives, files and queued keys first, because
 * run() plays the menu through to its end. What is checked afterwards is the exit code, the screen
 * left behind, the menu's own fields, or what a beforeRead hook saw while the menu was waiting for
 * a key.
 */
#include <gtest/gtest.h>

#include "menu/tests/menu_machine.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu::testing {
namespace {

// Where the message file is and what the search finds, for one and two
// diskette drives. The current drive is D: and has no message file.
struct SearchCase {
    const char* name;
    int floppies;
    std::vector<int> drivesWithFile;
    std::vector<int> emptyFolders;  // drives with a disk but no file
    int expectedMenuDrive;          // -1: found nowhere
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

// Drives are numbered from 0 for A:, so the current drive 3 is D: and an expected 2 is C:.
class MessageFileSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MessageFileSearch, TriesCurrentDriveThenTheDisketteDrivesThenCOnlyWithOneDiskette) {
    const SearchCase& c = GetParam();
    MenuMachine machine({c.floppies, false, 640});
    machine.dosConfig.currentDrive = 3;
    machine.drive(3);
    // These calls come before the files are written, so that a searched drive gives a plain "file
    // not found" and not the question about a drive that is not ready.
    for (int drive : c.emptyFolders) machine.drive(drive);
    for (int drive : c.drivesWithFile) machine.writeFile(drive, "MSGMENU.TXT", testMessageFile());
    // Where the file is found, this is choice 0, which ends the menu so that run() returns.
    machine.keys.type("0\r");
    EXPECT_EQ(machine.run(), 0);
    if (c.expectedMenuDrive < 0) {
        EXPECT_EQ(machine.text(0, 0, 26), "Unable to read MSGMENU.TXT") << machine.screen();
        // The message is 26 characters long, so the blanks from column 26 on and the cursor at row
        // 0, column 26 show that nothing, not even a new line, was printed after it.
        EXPECT_EQ(machine.text(0, 26, 10), std::string(10, ' '));
        EXPECT_EQ(platform::bios::cursor(machine.pc), (platform::bios::CursorPosition{0, 26}));
    } else {
        EXPECT_EQ(machine.menu->menuDrive, c.expectedMenuDrive);
        EXPECT_EQ(machine.menu->startDrive, 3);
    }
}

// In the first case D: and A: lack the file, B: has it but is passed over because there is one
// diskette drive, and C: (2) is taken. With two drives and the file just on C:, the search ends
// after B: and the result is -1.
INSTANTIATE_TEST_SUITE_P(
    Drives, MessageFileSearch,
    ::testing::Values(SearchCase{"OneDisketteSkipsBAndFindsC", 1, {1, 2}, {0}, 2},
                      SearchCase{"OneDisketteFindsA", 1, {0, 2}, {}, 0},
                      SearchCase{"TwoDiskettesFindB", 2, {1, 2}, {0}, 1},
                      SearchCase{"TwoDiskettesNeverTryC", 2, {2}, {0, 1}, -1},
                      SearchCase{"CurrentDriveFirst", 2, {3, 0}, {}, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MessageFileSearch, ADriveWithoutDiskAsksDosDefaultQuestion) {
    MenuMachine machine;
    machine.dosConfig.currentDrive = 3;
    machine.drive(3);
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    std::string shownAtQuestion;
    machine.keys.beforeRead = [&] {
        // Keeps the screen of the first key read, which is the DOS question; later reads would
        // replace it with the menu.
        if (shownAtQuestion.empty()) shownAtQuestion = machine.screen();
    };
    machine.keys.type("f0\r");  // Fail, then choice 0 on the menu
    EXPECT_EQ(machine.run(), 0);
    EXPECT_NE(shownAtQuestion.find("Not ready error reading drive A"), std::string::npos);
    EXPECT_NE(shownAtQuestion.find("Abort, Retry, Fail?"), std::string::npos);
    EXPECT_EQ(machine.menu->menuDrive, 2);
}

TEST(MessageFile, AShortLastRecordIsCompletedWithZeroBytes) {
    MenuMachine machine;
    // 26 whole records and 10 bytes make 1050 bytes, so record 26 is cut short after its tenth
    // byte.
    std::string file = testMessageFile(26) + "Third:0123";
    machine.writeFile(2, "MSGMENU.TXT", file);
    // Choice 6 asks for the three entries, the next three Enters leave them blank, and choice 0
    // ends the menu.
    machine.keys.type("6\r\r\r\r0\r");
    EXPECT_EQ(machine.run(), 0);
    const MessageArea& area = machine.menu->messageArea;
    EXPECT_EQ(std::string(area.begin() + 26 * 40, area.begin() + 26 * 40 + 10), "Third:0123");
    EXPECT_EQ(std::string(area.begin() + 26 * 40 + 10, area.begin() + 27 * 40),
              std::string(30, '\0'));
    // Records 27 and 28 were not reached by the file and keep the blanks that the ToolMenu
    // constructor filled in: 2 * 40 = 80.
    EXPECT_EQ(std::string(area.begin() + 27 * 40, area.end()), std::string(80, ' '));
    // Printed, the record has no "$": its 40 bytes show, then the entry.
    EXPECT_EQ(machine.shownAtLastRead(7, 22, 10), "Third:0123");
    // The record starts at column 22, so its 10 letters end at 31, its zero bytes fill 32 to 61,
    // and the two cells of the third entry follow at 62.
    EXPECT_EQ(machine.shownAtLastRead(7, 32, 30), std::string(30, '\0'));
    EXPECT_EQ(machine.shownAtLastRead(7, 62, 2), "  ");
}

TEST(MessageFile, ALongerFileFillsTheAreaAndNoMore) {
    MenuMachine machine;
    std::string file = testMessageFile();
    file.replace(24 * 40, 40, std::string(40, 'L'));  // a printed record without "$"
    // Eight records more than the 29 that fit: 1480 bytes for an area of 1160.
    file += std::string(40 * 8, 'X');
    machine.writeFile(2, "MSGMENU.TXT", file);
    machine.keys.type("6\r\r\r\r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(std::string(machine.menu->messageArea.end() - 40, machine.menu->messageArea.end()),
              testMessageFile().substr(28 * 40));
    // Printing stops at the record's end; the entry follows at once.
    EXPECT_EQ(machine.shownAtLastRead(5, 22, 40), std::string(40, 'L'));
    // The 15 cells of the first entry, still blank, right after the 40 printed bytes.
    EXPECT_EQ(machine.shownAtLastRead(5, 62, 15), std::string(15, ' '));
    EXPECT_EQ(machine.shownAtLastRead(6, 22, 7), "Second:");
}

struct CheckCase {
    const char* name;
    const char* version;
    int memoryKb;
    const char* message;  // empty: the menu runs
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUpChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StartUpChecks, PrintTheRecordAndEndWhenThePcFallsShort) {
    const CheckCase& c = GetParam();
    MenuMachine machine({1, false, c.memoryKb});
    // Just the first character of the version counts, so a case can name a single-digit major
    // version.
    machine.dosConfig.majorVersion = static_cast<std::uint8_t>(c.version[0] - '0');
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    machine.keys.type("0\r");
    bool menuShown = false;
    // A failed check ends the menu without reading a key, so the hook running at all is the sign
    // that the menu came up.
    machine.keys.beforeRead = [&] { menuShown = true; };
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(menuShown, std::string(c.message).empty());
    if (!menuShown) {
        EXPECT_EQ(machine.text(0, 0, static_cast<int>(std::string(c.message).size())), c.message);
        EXPECT_EQ(machine.text(1, 0, 1), " ");
    }
}

// Dos1BeforeMemory fails both checks and expects the version message, which fixes their order. 191
// and 192 stand on either side of the memory limit, and DOS 2 is the lowest version that passes
// here.
INSTANTIATE_TEST_SUITE_P(Checks, StartUpChecks,
                         ::testing::Values(CheckCase{"Dos1", "1", 640, "DOS too old"},
                                           CheckCase{"Dos1BeforeMemory", "1", 128, "DOS too old"},
                                           CheckCase{"LittleMemory", "5", 191, "Too little memory"},
                                           CheckCase{"JustEnough", "2", 192, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace toolmenu::testing
