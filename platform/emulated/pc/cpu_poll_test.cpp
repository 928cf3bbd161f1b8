// The processor's stops for the host (polls) at chosen places of a program.

#include <gtest/gtest.h>

#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/emulated/tools/tool_machine.h"

namespace platform::testing {
namespace {

// A poll stops the processor at the start of a block. Entered by a chained
// jump, that block's IP was never written back, and the program must go on
// there, not at the block before it, which would run again.
TEST(ProcessorPolls, APollAtABlockEnteredByAChainedJumpGoesOnAtThatBlock) {
    ToolMachine machine;
    machine.boot();
    int polls = 0;
    machine.pc.pollHost = [&polls] { ++polls; };
    FarAddress askForPoll = machine.pc.callbacks.addInRom(
        "the test's poll at the second block",
        [&machine](Registers&) { machine.pc.cpu.pollAtBlock(2); }, RomReturn::interruptReturn);
    setInterruptVector(machine.pc.memory, 0x60, askForPoll);
    EXPECT_EQ(machine.run("chained.com", "", "CHAINED.COM"), 0);
    EXPECT_GE(polls, 2);
}

// A program loads SS, then SP, and the processor takes no interrupt between
// the two. Each switch of stackswitch.com asks for a poll right after its SS
// load, and every poll makes a timer tick due: INT 08h must wait one
// instruction, and must still come.
TEST(ProcessorPolls, NoInterruptComesBetweenLoadingSsAndTheNextInstruction) {
    ToolMachine machine;
    machine.boot();
    int polls = 0;
    machine.pc.pollHost = [&machine, &polls] {
        ++polls;
        machine.pc.timer.runAhead(1);
    };
    FarAddress askForPoll = machine.pc.callbacks.addInRom(
        "the test's poll after the next SS load",
        [&machine](Registers&) { machine.pc.cpu.pollAtBlock(2); }, RomReturn::interruptReturn);
    setInterruptVector(machine.pc.memory, 0x60, askForPoll);
    EXPECT_EQ(machine.run("stackswitch.com", "", "STACKSW.COM"), 0);
    constexpr int switches = 4 * 40;
    EXPECT_GE(polls, switches);
}

}  // namespace
}  // namespace platform::testing
