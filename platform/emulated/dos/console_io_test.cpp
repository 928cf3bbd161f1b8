/*
 * Runs the console functions against a booted Dos on an emulated PC and checks what they leave on
 * the screen, in the input buffer and at the cursor. A scripted keyboard supplies the keystrokes,
 * so they are queued before the call that reads them. The fixture gives each test a new machine,
 * with the bell replaced by a counter.
 */
#include "platform/emulated/dos/console_io.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/emulated/pc/bios_video.h"

namespace platform::dos {
namespace {

// Dos cannot be built without a starter; these tests start no program.
struct NoChild final : ChildStarter {
    ChildRun run(const std::filesystem::path&, const std::string&,
                 const std::filesystem::path&) override {
        return {};
    }
};

// Dos keeps references to pc, keys and starter, so they are declared before it and outlive it.
struct Console : ::testing::Test {
    Pc pc;
    ScriptedKeyboard keys;
    NoChild starter;
    std::unique_ptr<Dos> dos;
    int bells = 0;
    void SetUp() override {
        powerOn(pc, {});
        pc.bell = [this] { ++bells; };
        dos = std::make_unique<Dos>(pc, keys, starter, DosConfig{});
        bootDos(*dos);
    }
    // Collects characters only; the attribute byte beside each one is left out.
    std::string row(int r, int count) {
        std::string text;
        for (int c = 0; c < count; ++c)
            text += static_cast<char>(pc.memory.readByte({0xB800, cellOffset(r, c)}));
        return text;
    }
};

TEST_F(Console, PrintStringStopsAtDollarOrAtTheEndOfTheGivenMemory) {
    const std::uint8_t text[] = {'a', 'b', '$', 'c'};
    pc.memory.writeByte({0xB800, 1}, 0x1E);  // the cell's attribute stays
    printString(*dos, text);
    // This leaves just "c", with no "$" after it, so the end of the span has to stop the printing.
    printString(*dos, std::span(text).subspan(3));
    EXPECT_EQ(row(0, 4), "abc ");
    EXPECT_EQ(pc.memory.readByte({0xB800, 1}), 0x1E);
    EXPECT_EQ(bios::cursor(pc), (bios::CursorPosition{0, 3}));
}

TEST_F(Console, BufferedInputEchoesEditsAndKeepsToItsRoom) {
    // "abc" fills the room, Backspace frees one place for "d", and "e" is refused with a bell.
    // Escape and cursor up change neither the line nor the bell count.
    keys.type("abc\bde\x1b");
    keys.press(0x4800);  // cursor up: not taken
    keys.type("\r");
    std::array<std::uint8_t, 8> buffer{4};  // three characters and Enter
    bufferedInput(*dos, buffer);
    EXPECT_EQ(buffer[1], 3);
    EXPECT_EQ(std::string(buffer.begin() + 2, buffer.begin() + 6), "abd\r");
    EXPECT_EQ(bells, 1);  // "e" found no room
    EXPECT_EQ(row(0, 4), "abd ");
    EXPECT_EQ(bios::cursor(pc).column, 0);  // Enter echoes a carriage return
}

TEST_F(Console, CtrlCInBufferedInputEndsTheProgramThroughDosDefaultHandler) {
    keys.type("ab\x03");
    std::array<std::uint8_t, 8> buffer{6};
    try {
        bufferedInput(*dos, buffer);
        FAIL();
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, ctrlBreakExitCode);
    }
    EXPECT_EQ(row(0, 4), "ab^C");
}

TEST_F(Console, TeletypeScrollsAtTheFootOfTheScreen) {
    bios::setCursor(pc, 24, 78);
    // "x" and "y" take columns 78 and 79; going past column 79 on the last row scrolls both up to
    // row 23, and "z" starts the new row 24.
    writeText(*dos, "xyz");
    EXPECT_EQ(row(23, 80).substr(78), "xy");
    EXPECT_EQ(row(24, 2), "z ");
    EXPECT_EQ(bios::cursor(pc), (bios::CursorPosition{24, 1}));
}

}  // namespace
}  // namespace platform::dos
