// A program that polls for a key in a loop idles on the host's keyboard.

#include "platform/emulated/pc/idle_polls.h"

#include <gtest/gtest.h>

#include "platform/emulated/tools/tool_machine.h"

namespace platform::testing {
namespace {

// Each way of polling finds no key at first: after a few polls the host
// waits on the keyboard (which answers at once here), and the key typed
// during the third wait reaches the program.
class PollingTool : public ::testing::TestWithParam<const char*> {};

TEST_P(PollingTool, WaitsOnTheHostUntilItsKeyComes) {
    ToolMachine machine;
    int waits = 0;
    machine.keys.whileWaiting = [&] {
        if (++waits == 3) machine.keys.type("k");
    };
    // Should the host never wait, a key comes anyway after about two seconds
    // of polling, and the program ends with it.
    int hostPolls = 0;
    machine.pc.pollHost = [&] {
        if (++hostPolls == 200) machine.keys.type("t");
    };
    EXPECT_EQ(machine.run(GetParam()), 'k');
    EXPECT_GE(waits, 3);
    EXPECT_EQ(machine.pc.idlePolls.hostWaits, static_cast<std::uint64_t>(waits));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PollingTool,
                         ::testing::Values("poll_bios.exe", "poll_status.exe", "poll_direct.exe",
                                           "poll_idle.exe", "poll_ioctl.exe"));

// A program that looks for a key now and then is never held up: the host
// waits only once the polls without a key within one tick pass the limit.
TEST(IdlePolls, AFewPollsWithinATickDoNotWait) {
    Pc pc;
    ScriptedKeyboard keys;
    int waits = 0;
    keys.whileWaiting = [&waits] { ++waits; };
    for (int i = 0; i < idlePollsPerTick; ++i) noteIdlePoll(pc, keys);
    EXPECT_EQ(waits, 0);
    for (int i = 0; i < 100; ++i) noteIdlePoll(pc, keys);
    EXPECT_GT(waits, 0);
}

}  // namespace
}  // namespace platform::testing
