// The menu starting the DOS test tools on the PC's processor (DOS_RUNNER unset).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menu/launch_table.h"
#include "menu/tests/menu_machine.h"
#include "platform/emulated/dos/memory_blocks.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace toolmenu::testing {
namespace {

using platform::FarAddress;

// Reads a tool from the build's tool folder in binary mode, so its bytes arrive unchanged. A file
// that cannot be opened yields an empty string here rather than an error.
std::string builtTool(const std::string& name) {
    std::ifstream in(std::filesystem::path(DOS_TEST_TOOLS_DIR) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Clearing the runner after the base constructor has set it is what sends tools to the emulated
// processor; `starter.runs` then stays empty. The message file goes to C:, so a test adds just its
// own tools before run().
struct ProcessorMenu : MenuMachine {
    ProcessorMenu() {
        dosConfig.runner.reset();
        writeFile(2, "MSGMENU.TXT", testMessageFile());
    }
    // Every vector but 22h, which DOS sets from the ended tool's PSP (to toolReturn).
    std::vector<FarAddress> vectors() const {
        std::vector<FarAddress> all;
        for (int n = 0; n < 256; ++n)
            if (n != 0x22)
                all.push_back(platform::interruptVector(pc.memory, static_cast<std::uint8_t>(n)));
        return all;
    }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    // Rows are joined without line breaks, so a message that wraps at column 80 is still found in
    // one piece.
    std::string rows(int from, int to) const {
        std::string all;
        for (int row = from; row <= to; ++row) all += text(row, 0, 80);
        return all;
    }
};

TEST(ToolOnTheProcessor, GetsItsTailShowsItsScreenReadsKeysAndTheMenuComesBack) {
    ProcessorMenu machine;
    machine.writeFile(2, "velin.exe", builtTool("tail.exe"));
    std::string atPrompt, toolScreen;
    std::vector<std::vector<FarAddress>> atMenuPrompts;
    machine.keys.beforeRead = [&] {
        // Keeps the first screen with the prompt; later reads would already show part of the typed
        // line.
        if (atPrompt.empty() && machine.shows("Type a line: ")) atPrompt = machine.screen();
        if (machine.shows("Press a key to return.")) toolScreen = machine.screen();
        // Record 23 is on the screen once the entries have been edited, and the cell at row 21,
        // column 42 is blank while a choice is awaited but holds the typed character while its
        // Enter is awaited. Together they pick out the menu's choice prompts on either side of the
        // tool's run.
        if (machine.shows("Record 23") &&
            machine.pc.memory.readByte({0xB800, 21 * 160 + 42 * 2}) == ' ')
            atMenuPrompts.push_back(machine.vectors());
    };
    // Choice 6 fills the three entries with 14, 10 and 1 characters.
    machine.keys.type("6\rABCDEFGHIJKLMN\r0123456789\r2\r");
    // Choice 1 starts the tool, which reads the line "hello"; x answers its "Press a key", and 0
    // ends the menu.
    machine.keys.type("1\rhello\rx0\r");
    EXPECT_EQ(machine.run(), 0) << "the menu's own exit code";
    EXPECT_TRUE(machine.starter.runs.empty());
    EXPECT_NE(atPrompt.find("Tail:[ABCDEFGHIJKLMN           ]"), std::string::npos) << atPrompt;
    // screen() gives a row 80 characters and a line break, so row 2 begins at 2 * 81 = 162.
    EXPECT_EQ(atPrompt.substr(2 * 81, 25), "ABCDEFGHIJKLMN           ")
        << "the tail written straight into video memory";
    EXPECT_NE(toolScreen.find("You typed: hello"), std::string::npos) << toolScreen;
    EXPECT_EQ(machine.shownAtLastRead(3, 20, 9), "Record 23") << "the menu is drawn again";
    // One prompt before the tool and one after it are needed, or the comparison of front and back
    // would compare a prompt with itself.
    ASSERT_GE(atMenuPrompts.size(), 2u);
    EXPECT_EQ(atMenuPrompts.front(), atMenuPrompts.back());
    EXPECT_EQ(machine.dos->currentPsp, machine.menu->psp);
}

TEST(ToolOnTheProcessor, ToolsFarFromTheirPspStartToo) {
    ProcessorMenu machine;
    machine.writeFile(2, "korba.exe", builtTool("tail_korba.exe"));
    machine.writeFile(2, "dunop.exe", builtTool("tail_dunop.exe"));
    std::vector<std::string> toolScreens;
    machine.keys.beforeRead = [&] {
        if (machine.shows("Press a key to return.")) toolScreens.push_back(machine.screen());
    };
    // For both choices the bare Enter answers the tool's line prompt and x its closing one. The
    // entries were never edited, so both tails are 25 blanks.
    machine.keys.type("2\r\rx8\r\rx0\r");
    EXPECT_EQ(machine.run(), 0);
    // A third screen here would mean that a tool's closing text was still showing when the menu
    // waited for a key.
    ASSERT_EQ(toolScreens.size(), 2u);
    for (const std::string& shown : toolScreens)
        EXPECT_NE(shown.find("Tail:[" + std::string(25, ' ') + "]"), std::string::npos) << shown;
}

TEST(ToolOnTheProcessor, TheLoadingRecordStaysUntilTheToolWritesToTheScreen) {
    ProcessorMenu machine;
    machine.writeFile(2, "velin.exe", builtTool("ticks.exe"));
    std::vector<std::string> whileRunning;
    std::vector<std::uint8_t> attributes;
    // The hook samples the start of row 22's message while the machine runs, because this tool's
    // run has to be watched between key reads.
    machine.pc.pollHost = [&] {
        whileRunning.push_back(machine.text(22, 25, 9));
        attributes.push_back(machine.attribute(22, 25));
    };
    machine.keys.type("1\r0\r");
    EXPECT_EQ(machine.run(), 0);
    ASSERT_FALSE(whileRunning.empty());
    // Just the first sample is compared: later ones may see what the tool itself has written.
    EXPECT_EQ(whileRunning.front(), "Record 14");
    EXPECT_EQ(attributes.front(), colourAttributes.loadingAttr);
}

TEST(ToolOnTheProcessor, AToolNotLaidOutForTheMenuIsNotStarted) {
    // The layout is expected to be refused whichever way tools are run, so the case is repeated
    // with a runner set.
    for (bool withRunner : {false, true}) {
        ProcessorMenu machine;
        if (withRunner) machine.dosConfig.runner = "recording runner";
        machine.writeFile(2, "velin.exe", builtTool("tail_misplaced.exe"));
        std::string message;
        std::uint8_t attribute = 0;
        std::uint16_t freeAtFirstPrompt = 0, freeAtSecondPrompt = 0;
        int reads = 0;
        machine.keys.beforeRead = [&] {
            ++reads;
            if (reads == 1) freeAtFirstPrompt = platform::dos::largestFreeBlock(machine.dos->arena);
            // Reads 1 and 2 take the choice and its Enter; read 3 is the next choice prompt, where
            // the refusal must be showing.
            if (reads != 3) return;
            message = machine.text(22, 25, 40);
            attribute = machine.attribute(22, 25);
            freeAtSecondPrompt = platform::dos::largestFreeBlock(machine.dos->arena);
        };
        machine.keys.type("1\r0\r");
        EXPECT_EQ(machine.run(), 0);
        // The message is 38 characters long, so the 40 cells read end in two blanks.
        EXPECT_EQ(message, "velin.exe is not laid out for the menu  ") << withRunner;
        EXPECT_EQ(attribute, colourAttributes.errorAttr);
        EXPECT_TRUE(machine.starter.runs.empty());
        // The tool is refused after it has been loaded, so its memory must be given back: the
        // largest free block may not be smaller than before the choice.
        EXPECT_GE(freeAtSecondPrompt, freeAtFirstPrompt) << "the loaded tool is freed";
        EXPECT_EQ(machine.dos->currentPsp, machine.menu->psp);
    }
}

TEST(ToolOnTheProcessor, AFaultEndsTheToolWithAMessageAndTheMenuComesBack) {
    ProcessorMenu machine;
    machine.writeFile(2, "miret.exe", builtTool("divide.exe"));
    std::string atFault;
    std::vector<FarAddress> before, after;
    int reads = 0;
    machine.keys.beforeRead = [&] {
        ++reads;
        if (reads == 1) before = machine.vectors();
        if (machine.rows(20, 24).find("stopped") != std::string::npos)
            atFault = machine.rows(20, 24);
        // Overwritten at each read, so it ends up with the vectors at the last one, when the menu
        // is back after the fault.
        after = machine.vectors();
    };
    // The space answers the fault message; the Enter after it is an empty choice, which repeats
    // the prompt, and 0 ends the menu.
    machine.keys.type("5\r \r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_NE(atFault.find("C:\\MIRET.EXE stopped: divide error"), std::string::npos) << atFault;
    EXPECT_NE(atFault.find("Press any key to return."), std::string::npos) << atFault;
    EXPECT_EQ(machine.shownAtLastRead(3, 20, 9), "Record 23");
    EXPECT_EQ(before, after);
}

TEST(ToolOnTheProcessor, CtrlBreakEndsAToolThatNeverEnds) {
    ProcessorMenu machine;
    machine.writeFile(2, "miret.exe", builtTool("loop.exe"));
    // Ctrl-C once the tool runs (typed ahead, the menu's own status call would take it).
    bool typed = false;
    machine.pc.pollHost = [&] {
        if (typed || !machine.shows("Looping until Ctrl-Break")) return;
        // Set before the keys are queued, so the hook presses Ctrl-C once although the looping
        // text stays on the screen for many polls.
        typed = true;
        machine.keys.press(0x2E03);
        machine.keys.type("x0\r");  // x answers the message that the tool was broken off
    };
    bool told = false;
    // Once true it stays true, since the message is gone again by the time the menu reads its last
    // keys.
    machine.keys.beforeRead = [&] { told = told || machine.shows("was ended by Ctrl-Break."); };
    machine.keys.type("5\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_TRUE(told);
    EXPECT_EQ(machine.shownAtLastRead(3, 20, 9), "Record 23");
    EXPECT_EQ(machine.dos->currentPsp, machine.menu->psp);
}

// DOS cannot free a block whose control block the tool overwrote: the menu
// frees all memory after its own when the tool ends, and the next choice loads.
TEST(ToolOnTheProcessor, AToolThatWritesOverItsMemoryBlockLeavesTheNextChoiceLoading) {
    ProcessorMenu machine;
    machine.writeFile(2, "velin.exe", builtTool("trash_own.exe"));
    // The same tool is chosen twice: the second load can work only if the memory behind the
    // damaged control block was recovered after the first run.
    machine.keys.type("1\r1\r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_FALSE(machine.keys.peekKey()) << "the menu ended before it read every choice";
    // Two load attempts show that the second choice got as far as loading and found the tool on
    // the first drive tried.
    EXPECT_EQ(machine.loadDrives.size(), 2u);
    EXPECT_TRUE(platform::dos::reclaimMemoryAfter(*machine.dos, machine.menu->psp));
}

// Without its own memory the menu cannot go on, and it does not end as if all
// went well: the fault reaches toolmenu's main, which names it on standard
// error and ends with an exit code of its own.
TEST(ToolOnTheProcessor, AToolThatWritesOverTheMenusMemoryBlockEndsTheMenuWithAFault) {
    ProcessorMenu machine;
    machine.writeFile(2, "velin.exe", builtTool("trash_parent.exe"));
    machine.keys.type("1\r0\r");
    try {
        machine.run();
        // Reached only if run() returns normally, which is the outcome this test rules out; an
        // exception of another type is not caught here and fails the test as well.
        ADD_FAILURE() << "the menu went on without its memory";
    } catch (const platform::EmulationFault& fault) {
        EXPECT_NE(std::string(fault.what()).find("memory"), std::string::npos) << fault.what();
    }
}

}  // namespace
}  // namespace toolmenu::testing
