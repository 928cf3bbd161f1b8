// Real DOS programs on the PC's processor, in-process: each is loaded by DOS,
// started, and ends through DOS into a routine of the test.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/emulated/dos/dos_test_machine.h"
#include "platform/emulated/dos/loader.h"
#include "platform/emulated/dos/psp.h"

namespace platform::dos {
namespace {

// Carries no data: its type alone tells run that the program came to its terminate address.
struct ToolEnded {};

// GoogleTest builds the fixture anew for each test, so drive, keys and memory start fresh.
struct Tools : ::testing::Test {
    testing::DosMachine m;

    // Runs the program with the command tail and answers its exit code.
    int run(const std::string& name, const std::string& tail = "") {
        std::filesystem::copy_file(std::filesystem::path(DOS_TEST_TOOLS_DIR) / name,
                                   std::filesystem::path(m.driveC.path()) / name,
                                   std::filesystem::copy_options::overwrite_existing);
        // The first program's block is cut down so that there is free memory to load into.
        resizeMemoryBlock(*m.dos, m.dos->firstPsp, 0xE8);
        LoadParameterBlock block;
        EXPECT_EQ(loadProgram(*m.dos, name, block), 0);
        // Loading has already made the new program the current one, though it has not run yet.
        std::uint16_t child = m.dos->currentPsp;
        // The tail goes in after loading, into the finished prefix. The length does not count the
        // carriage return: " world" gives 6 and seven bytes of text. At most 126 characters fit
        // with it before offset 100h.
        m.pc.memory.writeByte({child, psp::tailLength}, static_cast<std::uint8_t>(tail.size()));
        std::vector<std::uint8_t> bytes(tail.begin(), tail.end());
        bytes.push_back('\r');
        m.pc.memory.write({child, psp::tailText}, bytes);
        // Ending the program leads to this routine, whose exception unwinds out of enterProgram.
        // The address must be replaced before the program is entered, since DOS goes there at its
        // end.
        FarAddress end = m.pc.callbacks.addInRom("end of the test's program",
                                                 [](Registers&) { throw ToolEnded{}; });
        m.pc.memory.writeFarPointer({child, psp::terminateAddress}, end);
        try {
            enterProgram(*m.dos, block.initialEntry, block.initialStack, child);
        } catch (const ToolEnded&) {
        }
        return m.dos->services.returnCode;
    }
};

TEST_F(Tools, AKeyReadWithInt16hGivesItsScanCode) {
    // High byte 1Eh is the scan code, low byte 61h the character a; the exit code shows the first.
    m.keys.press(0x1E61);
    EXPECT_EQ(run("keycode.com"), 0x1E);
    // The first cell of the screen: character a below attribute 1Fh, white on blue.
    EXPECT_EQ(m.pc.memory.readWord({0xB800, 0}), 0x1F61);
}

TEST_F(Tools, AFileIsCreatedWrittenReadBackAndFound) {
    EXPECT_EQ(run("filerw.com"), 0);
    EXPECT_EQ(m.driveC.read("TEST.DAT"), "written by a DOS program\r\n");
}

TEST_F(Tools, AProgramStartsAChildAndReadsItsExitCode) {
    // run copies only the program it is given, so the child is placed here under the name it has
    // on the drive.
    std::filesystem::copy_file(std::filesystem::path(DOS_TEST_TOOLS_DIR) / "child.com",
                               std::filesystem::path(m.driveC.path()) / "CHILD.COM",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(run("parent.com"), 142);
    EXPECT_EQ(m.rowText(0, 6), " hello");
}

TEST_F(Tools, AChildThatStopsOnAFaultGivesControlBackToItsParent) {
    std::filesystem::copy_file(std::filesystem::path(DOS_TEST_TOOLS_DIR) / "fault.com",
                               std::filesystem::path(m.driveC.path()) / "FAULT.COM",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(run("fparent.com"), 102);
    // The entry kept for the waiting parent must be gone after a fault too, not only after a
    // normal end.
    EXPECT_TRUE(m.dos->services.waitingParents.empty());
}

TEST_F(Tools, CtrlCWhileDosReadsEndsTheProgramThroughInt23h) {
    m.keys.press(0x2E03);
    run("ctrlc.com");
    // Type 1 is DOS's code for an end by Ctrl-C; 0 is a normal end.
    EXPECT_EQ(m.dos->services.terminationType, 1);
    EXPECT_EQ(m.rowText(0, 2), "^C");
}

TEST_F(Tools, AProgramsOwnCtrlCHandlerReturnsAndDosReadsAgain) {
    // Ctrl-C comes first and goes to the handler; the repeated read then gets the x, which becomes
    // the exit code.
    m.keys.press(0x2E03);
    m.keys.type("x");
    EXPECT_EQ(run("ctrlc.com", " own"), 'x');
    EXPECT_EQ(m.dos->services.terminationType, 0);
}

TEST_F(Tools, AGraphicsModeEndsTheProgramWithAMessage) {
    run("graphics.com");
    EXPECT_NE(m.dos->services.terminationType, 0);
    std::string screen;
    // All rows are joined, so the test does not depend on where the message stands.
    for (int row = 0; row < 25; ++row) screen += m.rowText(row);
    EXPECT_NE(screen.find("video mode 13h"), std::string::npos) << screen;
}

TEST_F(Tools, AProgramInCRunsItsLibraryOnTheServices) {
    m.keys.type("hi there\r");
    // The exit code is the length of the line "args 2 world\n".
    EXPECT_EQ(run("ctool.com", " world"), 13);
    EXPECT_EQ(m.driveC.read("CTOOL.TXT"), "args 2 world\n");
    EXPECT_EQ(m.rowText(0, 23), "read back: args 2 world");
    EXPECT_EQ(m.rowText(1, 8), "hi there");  // echoed as it was typed
    EXPECT_EQ(m.rowText(2, 15), "typed: hi there");
}

// The processor stops for the host many times while this program runs; it
// must go on each time exactly where it stopped.
TEST_F(Tools, AProgramInCThatComputesIsNotDisturbedByTheHostsStops) {
    // The total checks every line: 13 fixed characters times 3000 are 39000, and the digits of i
    // add 10 + 180 + 2700 + 8000 = 10890, together 49890.
    EXPECT_EQ(run("cstress.com"), 0);
    EXPECT_EQ(m.rowText(0, 11), "total 49890");
}

}  // namespace
}  // namespace platform::dos
