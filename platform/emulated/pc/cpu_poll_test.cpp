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

}  // namespace
}  // namespace platform::testing
