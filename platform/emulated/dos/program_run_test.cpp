// DOS test tools run on the PC's processor, in-process.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/emulated/dos/memory_blocks.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/emulated/pc/rom_stubs.h"
#include "platform/emulated/pc/unserved_trace.h"
#include "platform/emulated/tools/tool_machine.h"

namespace platform::testing {
namespace {

// Reads all 256 entries in order, so that two snapshots compare with one == and a single vector
// left changed shows up.
std::vector<FarAddress> allVectors(const Pc& pc) {
    std::vector<FarAddress> vectors;
    // The counter is an int: a std::uint8_t would wrap from 255 to 0 and never reach 256.
    for (int n = 0; n < 256; ++n)
        vectors.push_back(interruptVector(pc.memory, static_cast<std::uint8_t>(n)));
    return vectors;
}

TEST(ToolsOnTheProcessor, AnMzToolShowsItsTailReadsALineAndEndsWithItsExitCode) {
    ToolMachine machine;
    // The keys are queued before the run, since run returns only once the tool has ended. Enter
    // closes the line, so the x is not part of what was typed.
    machine.keys.type("abc\rx");
    EXPECT_EQ(machine.run("tail.exe", " hello tail"), 3) << machine.screen();
    std::string screen = machine.screen();
    EXPECT_NE(screen.find("Tail:[ hello tail]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("You typed: abc"), std::string::npos) << screen;
    EXPECT_EQ(machine.row(2).substr(0, 11), " hello tail") << "written into video memory";
    // Attribute 1Eh is yellow on blue; column 1 is the h, as the tail begins with a blank.
    EXPECT_EQ(machine.attribute(2, 1), 0x1E);
}

TEST(ToolsOnTheProcessor, AComProgramRunsAndEndsThroughInt20) {
    ToolMachine machine;
    // INT 20h has no register for an exit code, so DOS reports 0.
    EXPECT_EQ(machine.run("hello.com", "", "HELLO.COM"), 0);
    EXPECT_NE(machine.screen().find("Hello from a COM file"), std::string::npos)
        << machine.screen();
}

TEST(ToolsOnTheProcessor, AnInt21HookChainsToTheOldVector) {
    ToolMachine machine;
    // Booted explicitly, because the snapshot needs a filled vector table before the tool starts.
    machine.boot();
    std::vector<FarAddress> before = allVectors(machine.pc);
    EXPECT_EQ(machine.run("hook21.exe"), 3);
    EXPECT_NE(machine.screen().find("Hooked line 3"), std::string::npos) << machine.screen();
    // The whole table is compared, so the hooked INT 21h must be back and no other vector may have
    // moved.
    EXPECT_EQ(allVectors(machine.pc), before);
}

TEST(ToolsOnTheProcessor, Int1CTicksAtEighteenPerSecondWhileTheBiosCounts) {
    ToolMachine machine;
    // The clock starts before run, so seconds is at least as long as the tool had for counting;
    // the upper bound on the ticks relies on that.
    auto started = std::chrono::steady_clock::now();
    int biosTicks = machine.run("ticks.exe");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The tool's own count is five; the BIOS counts every tick that passed,
    // which on a loaded host may be more than were delivered one by one.
    EXPECT_GE(biosTicks, 5);
    // The 2 allows for a part of a tick at either end: at 18.2 ticks a second, 0.3 s gives 5.46,
    // cut to 5, and at most 7 ticks pass.
    EXPECT_LE(biosTicks, static_cast<int>(seconds * ticksPerSecond) + 2);
    // Five ticks span only four full periods, because the first may come at once: about 0.22 s.
    EXPECT_GT(seconds, 4 / ticksPerSecond);
    EXPECT_LT(seconds, 5.0);
    EXPECT_NE(machine.screen().find("Ticks counted"), std::string::npos);
}

// The message is a fragment to search for, so it can stop short of an address that depends on
// where the tool was loaded.
struct FaultCase {
    const char* tool;
    const char* message;
};

class ToolFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ToolFaults, EndTheToolWithAMessageAndRestoreMemoryAndVectors) {
    ToolMachine machine;
    machine.boot();
    std::vector<FarAddress> before = allVectors(machine.pc);
    std::uint16_t freeBefore = dos::largestFreeBlock(machine.machine->arena);
    std::string atKey;
    // The rows are copied just before a key is read, while the message is waiting on the screen;
    // after run the screen may show something else. Clearing first keeps only the latest read.
    machine.keys.beforeRead = [&] {
        atKey.clear();
        for (int row = 20; row < textRows; ++row) atKey += machine.row(row);
    };
    // The one key that answers the message; run does not come back before it is read.
    machine.keys.type(" ");
    EXPECT_EQ(machine.run(GetParam().tool), dos::criticalErrorExitCode);
    EXPECT_NE(atKey.find("C:\\TOOL.EXE stopped: "), std::string::npos) << atKey;
    EXPECT_NE(atKey.find(GetParam().message), std::string::npos) << atKey;
    EXPECT_NE(atKey.find("Press any key to return."), std::string::npos) << atKey;
    EXPECT_EQ(allVectors(machine.pc), before);
    EXPECT_EQ(dos::largestFreeBlock(machine.machine->arena), freeBefore);
    // DOS must again regard the first program as the running one, or later calls would act for a
    // program that has ended.
    EXPECT_EQ(machine.machine->currentPsp, machine.machine->firstPsp);
}

// The last argument names each case by six letters of its tool ("divide", "invali", "outsid"),
// which cuts off the dot that GoogleTest does not allow in a name.
INSTANTIATE_TEST_SUITE_P(
    Faults, ToolFaults,
    ::testing::Values(FaultCase{"divide.exe", "divide error (division by zero or overflow)"},
                      FaultCase{"invalid.exe", "invalid instruction at "},
                      FaultCase{"outside.exe", "jumped to F000:8000, outside the PC's memory"}),
    [](const auto& param) { return std::string(param.param.tool).substr(0, 6); });

TEST(ToolsOnTheProcessor, CtrlBreakEndsAToolThatNeverEndsThroughInt23) {
    ToolMachine machine;
    // 03h is the character of Ctrl-C. The tool reaches no end of its own, so a break that went
    // unnoticed would leave this test running.
    machine.keys.type("\x03");
    EXPECT_EQ(machine.run("loop.exe"), dos::ctrlBreakExitCode);
    EXPECT_NE(machine.screen().find("Looping until Ctrl-Break"), std::string::npos);
    EXPECT_NE(machine.screen().find("^C"), std::string::npos);
}

TEST(ToolsOnTheProcessor, TicksThatPassWhileAToolWaitsForAKeyAreCountedAfterIt) {
    ToolMachine machine;
    // 330 ms at 18.2 ticks a second are 6 ticks; the bounds of 5 and 8 leave room for partial
    // ticks and a late wake-up.
    machine.keys.beforeRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(330)); };
    machine.keys.type("x");
    int ticks = machine.run("waitkey.exe");
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 8);
}

TEST(ToolsOnTheProcessor, UnservedInterruptsAndFunctionsAreTracedWithTheirCaller) {
    ToolMachine machine;
    std::vector<std::string> trace;
    // The line is formatted inside the callback, while memory and registers still stand as they
    // did at the call.
    machine.pc.traceUnserved = [&](std::uint8_t vector, const Registers& r) {
        trace.push_back(unservedTraceLine(machine.pc.memory, vector, r));
    };
    EXPECT_EQ(machine.run("unserved.exe"), 0);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(trace.size(), 2u);
    // Only the start and the end are compared: the middle holds the rest of the segment, which
    // depends on where the tool was loaded.
    EXPECT_EQ(trace[0].substr(0, 29), "INT 21h AH=99h AL=01h from 08");
    EXPECT_EQ(trace[0].substr(trace[0].size() - 5), ":0005");
    EXPECT_EQ(trace[1].substr(0, 21), "INT 66h AH=12h AL=34h");
    EXPECT_EQ(trace[1].substr(trace[1].size() - 5), ":000A");
}

TEST(ToolsOnTheProcessor, AChildStartedByARunningToolComesBackAtItsTerminateAddress) {
    ToolMachine machine;
    // run is given only the parent, so the child has to be put on the drive beforehand.
    std::filesystem::copy_file(dosTestTool("hello.com"),
                               std::filesystem::path(machine.drive.path()) / "HELLO.COM");
    machine.boot();
    std::uint16_t freeBefore = dos::largestFreeBlock(machine.machine->arena);
    EXPECT_EQ(machine.run("parent.exe"), 9) << machine.screen();
    std::string screen = machine.screen();
    auto before = screen.find("Parent before");
    auto child = screen.find("Hello from a COM file");
    auto after = screen.find("Parent after");
    // npos is the largest value, so a missing "Parent after" would satisfy the comparison below. A
    // missing text of the other two makes one of the comparisons fail.
    ASSERT_NE(after, std::string::npos) << screen;
    EXPECT_LT(before, child);
    EXPECT_LT(child, after);
    EXPECT_EQ(dos::largestFreeBlock(machine.machine->arena), freeBefore);
}

TEST(ToolsOnTheProcessor, HostCodeCallsAToolsOwnInterruptHandler) {
    ToolMachine machine;
    machine.boot();
    Pc& pc = machine.pc;
    // Control nests here: the tool raises INT 61h, this host routine calls the tool's own INT 24h
    // handler on the processor, and the handler's AL goes back to the tool in AX.
    FarAddress routine = pc.callbacks.addInRom(
        "test critical error",
        [&pc](Registers& r) {
            Registers question;  // a stack of 0000:0000: the running program's
            question.ax = r.ax;
            question.di = r.di;
            // The vector is looked up at the time of the call, not at registration, when the tool
            // has not yet been loaded.
            pc.callbacks.call(interruptVector(pc.memory, 0x24), question);
            r.ax = question.al();
        },
        RomReturn::interruptReturn);
    setInterruptVector(pc.memory, 0x61, routine);
    EXPECT_EQ(machine.run("handler.exe"), 13);
}

}  // namespace
}  // namespace platform::testing
