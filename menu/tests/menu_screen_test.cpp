/*
 * Compares what the menu draws, cell by cell, with the expected text, attributes and cursor
 * position. Most of the layout is read from snapshots taken whenever the menu waits for a key, so
 * an index into them equals the number of keys already read. The remaining tests cover the choice
 * prompt, the cleared screen after choice 0 and Ctrl-C at the prompt.
 */
#include "menu/menu_screen.h"

#include <gtest/gtest.h>

#include "menu/tests/menu_machine.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu::testing {
namespace {

struct Snapshot {
    std::string screen;
    std::vector<std::uint8_t> attributes;
    platform::bios::CursorPosition cursor;
};

// Copies everything out of the machine, because the next key changes the screen the snapshot was
// taken from.
Snapshot snapshot(const MenuMachine& machine) {
    Snapshot s{machine.screen(), {}, platform::bios::cursor(machine.pc)};
    for (int row = 0; row < platform::textRows; ++row)
        for (int column = 0; column < platform::textColumns; ++column)
            s.attributes.push_back(machine.attribute(row, column));
    return s;
}

std::uint8_t attributeIn(const Snapshot& s, int row, int column) {
    // Attributes are stored without line breaks, so a row is 80 entries here but 81 characters in
    // `screen`.
    return s.attributes[static_cast<std::size_t>(row * 80 + column)];
}

std::string rowText(const Snapshot& s, int row, int column, int count) {
    return s.screen.substr(static_cast<std::size_t>(row * 81 + column),
                           static_cast<std::size_t>(count));
}

// The screen at each wait for a key.
std::vector<Snapshot> screensOf(MenuMachine& machine) {
    std::vector<Snapshot> screens;
    // The hook replaces any set earlier and fills the local vector, so it serves for this one run.
    machine.keys.beforeRead = [&] { screens.push_back(snapshot(machine)); };
    machine.run();
    return screens;
}

// The two adapters differ in the attributes used and in the segment of their video memory; the
// characters expected are the same.
struct AdapterCase {
    bool monochrome;
    Attributes attributes;
    std::uint16_t segment;
};

void PrintTo(const AdapterCase& c, std::ostream* out) {
    *out << (c.monochrome ? "mono" : "colour");
}

class FirstScreen : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(FirstScreen, ShowsFrameTitleBannerAndMenuRecordsWithTheirAttributes) {
    const AdapterCase& adapter = GetParam();
    MenuMachine machine({1, adapter.monochrome, 640});
    // Written in lower case, unlike in the other tests: the menu must find the file whatever the
    // case of its name.
    machine.writeFile(2, "msgmenu.txt", testMessageFile());
    machine.keys.type("0\r");
    std::vector<Snapshot> screens = screensOf(machine);
    ASSERT_FALSE(screens.empty());
    const Snapshot& first = screens.front();
    const Attributes& a = adapter.attributes;
    EXPECT_EQ(platform::bios::videoSegment(machine.pc), adapter.segment);

    // The frame uses the double line characters of the PC's character set: C9, BB, C8 and BC are
    // the corners, CD the horizontal and BA the vertical line.
    EXPECT_EQ(rowText(first, 0, 0, 2), "\xC9\xCD");
    EXPECT_EQ(rowText(first, 0, 78, 2), "\xCD\xBB");
    EXPECT_EQ(rowText(first, 24, 0, 2), "\xC8\xCD");
    EXPECT_EQ(rowText(first, 24, 78, 2), "\xCD\xBC");
    EXPECT_EQ(rowText(first, 0, 1, 78), std::string(78, '\xCD'));
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(rowText(first, row, 0, 1), "\xBA") << row;
        EXPECT_EQ(rowText(first, row, 79, 1), "\xBA") << row;
        EXPECT_EQ(attributeIn(first, row, 0), a.frameAttr);
        EXPECT_EQ(attributeIn(first, row, 79), a.frameAttr);
    }
    EXPECT_EQ(attributeIn(first, 0, 40), a.frameAttr);
    EXPECT_EQ(attributeIn(first, 24, 79), a.frameAttr);
    EXPECT_EQ(rowText(first, 2, 1, 78), std::string(78, ' '));
    EXPECT_EQ(attributeIn(first, 2, 1), a.clearAttr);

    // Record 0 is drawn 40 cells wide, columns 20 to 59, and its blanks carry the title attribute
    // too.
    EXPECT_EQ(rowText(first, 3, 20, 40), "Record 00" + std::string(31, ' '));
    EXPECT_EQ(attributeIn(first, 3, 20), a.titleAttr);
    EXPECT_EQ(attributeIn(first, 3, 59), a.titleAttr);
    EXPECT_EQ(rowText(first, 5, 12, 55), bannerLine);
    EXPECT_EQ(std::string(bannerLine).size(), 55u);
    // The banner's 55 cells start at column 12, so 66 is its last column and 67 is background
    // again.
    EXPECT_EQ(attributeIn(first, 5, 66), a.titleAttr);
    EXPECT_EQ(attributeIn(first, 5, 67), a.clearAttr);
    for (int k = 1; k <= 13; ++k) {
        SCOPED_TRACE(k);
        std::string record = messageRecord(k);
        record.resize(40, ' ');
        // Records 1 to 13 take rows 9 to 21.
        int row = 8 + k;
        // Row 21 also holds the prompt cell, which is checked separately below.
        if (k != 13) {
            EXPECT_EQ(rowText(first, row, 22, 40), record);
        }
        // The first and last records of the list take the frame's attribute, the ones between them
        // the menu's.
        std::uint8_t expected = k == 1 || k == 13 ? a.frameAttr : a.menuAttr;
        EXPECT_EQ(attributeIn(first, row, 22), expected);
        EXPECT_EQ(attributeIn(first, row, 61), expected);
        // Column 62 is the first after the record's 40 cells, so the attribute must not run on.
        EXPECT_EQ(attributeIn(first, row, 62), a.clearAttr);
    }
    // The prompt: a blank cell of its own attribute inside record 13, cursor on it.
    EXPECT_EQ(rowText(first, 21, 42, 1), " ");
    EXPECT_EQ(attributeIn(first, 21, 42), a.choiceAttr);
    EXPECT_EQ(first.cursor, (platform::bios::CursorPosition{21, 42}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, FirstScreen,
                         ::testing::Values(AdapterCase{false, colourAttributes, 0xB800},
                                           AdapterCase{true, monoAttributes, 0xB000}));

TEST(EntriesScreen, ShowsRecord23AndTheLabelledEntriesOnceTheEntriesAreEdited) {
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    machine.keys.type("6\rprog.src\ropt\r2\r0\r");
    std::vector<Snapshot> screens = screensOf(machine);
    // One screen for each key read: the first entry's first key is the third.
    ASSERT_EQ(screens.size(), 19u);
    // Two keys, the choice and its Enter, have been read; the next is the "p" of the first entry.
    const Snapshot& editing = screens[2];
    EXPECT_EQ(rowText(editing, 3, 20, 9), "Record 23");
    EXPECT_EQ(rowText(editing, 5, 1, 21), std::string(21, ' '));  // banner gone
    // The label is followed directly by the entry's 15 cells, while typing takes place further
    // right, at column 40.
    EXPECT_EQ(rowText(editing, 5, 22, 6 + 15), "First:" + std::string(15, ' '));
    EXPECT_EQ(editing.cursor, (platform::bios::CursorPosition{5, 40}));

    // 2 + 9 + 4 + 2 = 17 keys have been read, so the menu is waiting for the final choice.
    const Snapshot& after = screens[17];
    // The entry's padding counts as well: "prog.src" fills 8 of 15 cells and leaves 7 blanks.
    EXPECT_EQ(rowText(after, 5, 22, 6 + 15), "First:prog.src" + std::string(7, ' '));
    EXPECT_EQ(rowText(after, 6, 22, 7 + 11), "Second:opt" + std::string(8, ' '));
    EXPECT_EQ(rowText(after, 7, 22, 6 + 2), "Third:2 ");
    // Printed text takes the attribute that the cleared cells have.
    EXPECT_EQ(attributeIn(after, 5, 22), colourAttributes.clearAttr);
    EXPECT_EQ(attributeIn(after, 6, 30), colourAttributes.clearAttr);
    EXPECT_EQ(rowText(after, 9, 22, 9), "Record 01");
}

TEST(ChoicePrompt, OtherCharactersRepeatThePromptWithoutRedrawing) {
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    // Two characters that are no choice, then Enter alone, then 0 to end: seven reads in all.
    machine.keys.type("9\ra\r\r0\r");
    int reads = 0;
    std::vector<std::uint8_t> promptCells;
    machine.keys.beforeRead = [&] {
        // A mark on the screen survives unless the menu is drawn again.
        if (reads == 0) machine.pc.memory.writeByte({0xB800, platform::cellOffset(2, 2)}, '#');
        EXPECT_EQ(machine.text(2, 2, 1), "#") << "read " << reads;
        promptCells.push_back(static_cast<std::uint8_t>(machine.text(21, 42, 1)[0]));
        ++reads;
    };
    EXPECT_EQ(machine.run(), 0);
    // Choice, its Enter, and so on: the cell is blank each time a choice begins.
    EXPECT_EQ(reads, 7);
    // Prompts begin at reads 0, 2, 4 and 5. Read 4 is the lone Enter, a prompt that takes a single
    // key, so the next begins at once.
    EXPECT_EQ(promptCells[0], ' ');
    EXPECT_EQ(promptCells[2], ' ');
    EXPECT_EQ(promptCells[4], ' ');
    EXPECT_EQ(promptCells[5], ' ');
}

TEST(ChoiceZero, ClearsTheScreenMakesTheStartDriveCurrentAndEnds) {
    MenuMachine chosen;
    // The menu starts from D:, so the last check can tell the start drive from C:.
    chosen.dosConfig.currentDrive = 3;
    chosen.writeFile(3, "MSGMENU.TXT", testMessageFile());
    chosen.keys.type("0\r");
    EXPECT_EQ(chosen.run(), 0);
    for (int row = 0; row < platform::textRows; ++row) {
        EXPECT_EQ(chosen.text(row, 0, 80), std::string(80, ' '));
        EXPECT_EQ(chosen.attribute(row, 0), 0x07);
        EXPECT_EQ(chosen.attribute(row, 79), 0x07);
    }
    EXPECT_EQ(platform::dos::currentDrive(*chosen.dos), 3);
}

TEST(CtrlC, AtThePromptEndsTheProgramThroughDosWithoutClearingTheScreen) {
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    machine.keys.press(0x2E03);
    EXPECT_EQ(machine.run(), platform::dos::ctrlBreakExitCode);
    // DOS echoes the key at the prompt's own cell, and the record below shows that the rest of the
    // menu was left standing.
    EXPECT_EQ(machine.text(21, 42, 2), "^C");
    EXPECT_EQ(machine.text(9, 22, 9), "Record 01");
}

}  // namespace
}  // namespace toolmenu::testing
