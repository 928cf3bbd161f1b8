/*
 * Checks how a menu choice becomes a running tool: the drives searched, the command tail passed,
 * and the state the menu restores afterwards. Tools are small stub programs whose runs are
 * recorded by the machine's starter instead of being executed, and its `outcome` sets how a run
 * seems to end. Hooks on the keyboard inspect the machine at a chosen key read, so the numbers
 * compared with `reads` depend on the exact keys typed. The last test calls the load error handler
 * directly, without a menu.
 */
#include <gtest/gtest.h>

#include "menu/launch_table.h"
#include "menu/launch_tool.h"
#include "menu/tests/menu_machine.h"
#include "platform/host/files/dos_error.h"
#include "platform/emulated/dos/memory_blocks.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace toolmenu::testing {
namespace {

using platform::FarAddress;

// Each stub takes its code segment distance from the launch table, because a tool with another
// layout is refused before it starts. A program named by several choices is simply written again.
void writeAllTools(MenuMachine& machine, int drive) {
    for (const LaunchEntry& tool : launchTable)
        machine.writeFile(drive, std::string(tool.programFile), stubTool(tool.pspDistance));
}

// Takes 30 key reads: 2 for the choice, 15, 11 and 2 for the entries with their Enters.
constexpr char editEntries[] = "6\rABCDEFGHIJKLMN\r0123456789\r2\r";

struct TailCase {
    int choice;
    const char* program;
    std::string tail;
};

void PrintTo(const TailCase& c, std::ostream* out) {
    *out << c.choice;
}

class CommandTails : public ::testing::TestWithParam<TailCase> {};

// Fills the entries, launches one choice and compares the recorded tail. The length is checked on
// its own, since a tail is 25 characters whatever the entries contain.
TEST_P(CommandTails, ReachTheToolThroughItsOwnPsp) {
    const TailCase& c = GetParam();
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    writeAllTools(machine, 2);
    machine.keys.type(editEntries);
    machine.keys.type(std::to_string(c.choice) + "\r0\r");
    EXPECT_EQ(machine.run(), 0);
    ASSERT_EQ(machine.starter.runs.size(), 1u) << machine.screen();
    EXPECT_EQ(machine.starter.runs[0].tail, c.tail);
    EXPECT_EQ(machine.starter.runs[0].tail.size(), 25u);
    EXPECT_EQ(machine.starter.runs[0].program.filename(), c.program);
    EXPECT_EQ(machine.starter.runs[0].workingDirectory, machine.drive(2));
}

// Choice 2 joins the first entry's 15 cells and 10 of the second's: 14 letters, a blank and ten
// digits make 25. Choices 3 and 4 start the same program and differ in the letter at the front.
// Choice 6 is absent because it edits the entries and starts nothing.
INSTANTIATE_TEST_SUITE_P(
    LaunchTable, CommandTails,
    ::testing::Values(TailCase{1, "velin.exe", "ABCDEFGHIJKLMN " + std::string(10, ' ')},
                      TailCase{2, "korba.exe", "ABCDEFGHIJKLMN 0123456789"},
                      TailCase{3, "tarso.exe", " L ABCDEFGHIJKLMN 2      "},
                      TailCase{4, "tarso.exe", " U 2" + std::string(21, ' ')},
                      TailCase{5, "miret.exe", std::string(25, ' ')},
                      TailCase{7, "tarso.exe", std::string(25, ' ')},
                      TailCase{8, "dunop.exe", "ABCDEFGHIJKLMN " + std::string(10, ' ')}),
    [](const auto& param) { return "Choice" + std::to_string(param.param.choice); });

TEST(ToolRun, RestoresVectorsKeepsEntriesFreesTheToolAndRedraws) {
    MenuMachine machine;
    machine.dosConfig.currentDrive = 3;
    machine.writeFile(0, "MSGMENU.TXT", testMessageFile());  // menuDrive A:
    writeAllTools(machine, 0);
    // Gives the start drive a folder without files, so the message file and the tools can come
    // only from A:.
    machine.drive(3);
    std::vector<FarAddress> before, after;
    std::uint16_t freeBefore = 0;
    int reads = 0;
    machine.keys.beforeRead = [&] {
        ++reads;
        auto& memory = machine.pc.memory;
        auto vectors = [&] {
            return std::vector<FarAddress>{platform::interruptVector(memory, 0x23),
                                           platform::interruptVector(memory, 0x24),
                                           platform::interruptVector(memory, 0x25)};
        };
        // The entries used 30 reads, so 31 is the next choice; 32 is its Enter and 33 the choice
        // after the tool has run.
        if (reads == 31) {  // the choice after editing
            before = vectors();
            // A mark in a cell the menu leaves blank: it disappears only when the screen is drawn
            // again.
            machine.pc.memory.writeByte({0xB800, platform::cellOffset(2, 2)}, '#');
        }
        if (reads == 33) {  // the choice after the tool's run
            after = vectors();
            // Despite its name, this is measured after the first tool has ended, so it shows
            // whether that tool's memory came back.
            freeBefore = platform::dos::largestFreeBlock(machine.dos->arena);
            EXPECT_EQ(machine.text(2, 2, 1), " ") << "the menu is drawn again";
            EXPECT_EQ(machine.text(3, 20, 9), "Record 23");
            EXPECT_EQ(platform::dos::currentDrive(*machine.dos), 3)
                << "the tool left the start drive";
            EXPECT_EQ(machine.dos->currentPsp, machine.menu->psp);
        }
    };
    machine.keys.type(editEntries);
    machine.keys.type("5\r1\r0\r");
    EXPECT_EQ(machine.run(), 0);
    ASSERT_EQ(machine.starter.runs.size(), 2u);
    EXPECT_EQ(before, after);
    // Element 1 is vector 24h: at the prompt DOS's own critical error handler is in place, not the
    // one used while loading.
    EXPECT_EQ(after[1], machine.dos->defaultCriticalError);
    // The tool was loaded from A: but runs with the start drive as its working directory, so the
    // menu switches back between loading and starting.
    EXPECT_EQ(machine.starter.runs[0].workingDirectory, machine.drive(3));
    EXPECT_EQ(machine.starter.runs[1].tail, "ABCDEFGHIJKLMN " + std::string(10, ' '));
    // Each launch made the menu drive current again before loading.
    EXPECT_EQ(machine.loadDrives, (std::vector<int>{0, 0}));
    EXPECT_EQ(
        std::string(machine.menu->firstEntry.bytes.begin(), machine.menu->firstEntry.bytes.end()),
        "ABCDEFGHIJKLMN $");
    EXPECT_GT(freeBefore, 0x8000);
}

TEST(ToolRun, BrokenOffReturnsThroughTheCtrlBreakAddress) {
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    writeAllTools(machine, 2);
    machine.starter.outcome.brokenOff = true;
    std::vector<FarAddress> seen;
    machine.keys.beforeRead = [&] {
        seen.push_back(platform::interruptVector(machine.pc.memory, 0x23));
    };
    machine.keys.type("7\r0\r");
    EXPECT_EQ(machine.run(), 0);
    ASSERT_EQ(machine.starter.runs.size(), 1u);
    // The choice, its Enter, then 0 and its Enter: here the menu asks for no extra key after a
    // tool that was broken off.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], machine.dos->defaultCtrlBreak);
    EXPECT_EQ(machine.shownAtLastRead(3, 20, 9), "Record 23");
}

TEST(ToolRun, AToolThatCannotBeRunShowsWhyAndTheMenuComesBack) {
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    writeAllTools(machine, 2);
    machine.starter.outcome.failure = "DOS_RUNNER is not set";
    std::string shown;
    int reads = 0;
    machine.keys.beforeRead = [&] {
        // Read 3 waits for the key that answers the message, before the menu covers row 0 again.
        if (++reads == 3) shown = machine.text(0, 0, 80);
    };
    // The space answers the message; x is no choice and repeats the prompt, then 0 ends the menu.
    machine.keys.type("5\r x\r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(shown.substr(0, 56), "C:\\MIRET.EXE cannot be started: DOS_RUNNER is not set   ");
}

// `attempts` lists the drives in the order of the load calls, including those that fail; drive 0
// is A:.
struct SearchCase {
    const char* name;
    int floppies;
    int menuDrive;
    std::vector<int> toolDrives;
    std::vector<int> emptyDrives;  // with a disk but no tool; others have no disk
    std::vector<int> attempts;
    bool found;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

class ToolSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ToolSearch, TriesMenuDriveThenDisketteDrivesThenCWithOneDiskette) {
    const SearchCase& c = GetParam();
    MenuMachine machine({c.floppies, false, 640});
    machine.dosConfig.currentDrive = c.menuDrive;
    machine.writeFile(c.menuDrive, "MSGMENU.TXT", testMessageFile());
    for (int drive : c.emptyDrives) machine.drive(drive);
    for (int drive : c.toolDrives) machine.writeFile(drive, "velin.exe", stubTool(0x19));
    // The machine's constructor gives C: a folder in any case, so it is taken away again unless
    // the case needs it for the tool or for the menu.
    if (std::find(c.toolDrives.begin(), c.toolDrives.end(), 2) == c.toolDrives.end() &&
        c.menuDrive != 2)
        machine.dosConfig.driveDirectories[2].reset();  // C: has no disk either
    std::string atSecondPrompt;
    std::uint8_t messageAttribute = 0;
    int reads = 0;
    machine.keys.beforeRead = [&] {
        // Read 3 follows the search: the choice prompt again, with the error message showing if
        // the tool was found nowhere.
        if (++reads != 3) return;
        atSecondPrompt = machine.screen();
        messageAttribute = machine.attribute(22, 25);
    };
    machine.keys.type("1\r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(machine.loadDrives, c.attempts);
    EXPECT_EQ(machine.starter.runs.size(), c.found ? 1u : 0u);
    // DOS's own critical error prompt would show this word for a drive without a disk.
    EXPECT_EQ(atSecondPrompt.find("Abort"), std::string::npos) << "the menu's handler answers";
    if (!c.found) {
        EXPECT_EQ(atSecondPrompt.substr(22 * 81 + 25, 9), "Record 16");
        EXPECT_EQ(messageAttribute, colourAttributes.errorAttr);
        EXPECT_EQ(atSecondPrompt.substr(9 * 81 + 22, 9), "Record 01") << "not drawn again";
    }
}

// With one diskette drive and the menu on A:, the attempts are A: as menu drive, A: as diskette
// drive, then C:. With two, B: takes the last place and C: is not tried unless it is the menu
// drive. TwoDiskettesNowhere covers both kinds of miss: A: has a disk without the tool, B: has no
// disk.
INSTANTIATE_TEST_SUITE_P(
    Drives, ToolSearch,
    ::testing::Values(SearchCase{"OneDisketteToolOnlyOnC", 1, 0, {2}, {}, {0, 0, 2}, true},
                      SearchCase{"OneDisketteNowhere", 1, 2, {}, {}, {2, 0, 2}, false},
                      SearchCase{"TwoDiskettesNowhere", 2, 2, {}, {0}, {2, 0, 1}, false},
                      SearchCase{"TwoDiskettesOnB", 2, 2, {1}, {0}, {2, 0, 1}, true},
                      SearchCase{"FoundOnMenuDrive", 2, 2, {2}, {}, {2}, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LoadFailure, NotEnoughMemoryOrABadFileEndsTheMenuAsChoiceZero) {
    // The first file asks for at least 0xF000 paragraphs, 960 KB, which cannot fit in 640 KB. The
    // second stops after 6 bytes of its header; the explicit length keeps the zero bytes in the
    // string.
    for (const std::string& tool : {stubTool(0x19, 0xF000), std::string("MZ\x01\x00\x00\x00", 6)}) {
        MenuMachine machine;
        machine.dosConfig.currentDrive = 3;
        machine.writeFile(3, "MSGMENU.TXT", testMessageFile());
        machine.writeFile(3, "miret.exe", tool);
        // No 0 is typed: the failed load itself has to end the menu.
        machine.keys.type("5\r");
        EXPECT_EQ(machine.run(), 0);
        EXPECT_TRUE(machine.starter.runs.empty());
        EXPECT_EQ(machine.text(9, 0, 80), std::string(80, ' '));
        EXPECT_EQ(machine.attribute(9, 0), 0x07);
        EXPECT_EQ(platform::dos::currentDrive(*machine.dos), 3);
    }
}

TEST(LoadErrorHandler, TurnsDriveNotReadyIntoFileNotFoundAndOtherErrorsInto32) {
    for (auto [code, result] : {std::pair{2, 2}, {3, 2}, {0, 32}, {0x0B, 32}, {0x0C, 32}}) {
        platform::Registers registers;
        // The high byte is set to 1, so a handler comparing all of DI would miss every code.
        registers.di = static_cast<std::uint16_t>(0x0100 | code);  // only DI's low byte counts
        try {
            loadErrorHandler(registers);
            // The handler must leave by throwing, which abandons the DOS call and hands its caller
            // the error code in AX.
            FAIL() << "the handler returned to DOS";
        } catch (const platform::dos::ReturnToInt21Caller& unwound) {
            EXPECT_EQ(unwound.ax, result) << code;
        }
    }
}

}  // namespace
}  // namespace toolmenu::testing
