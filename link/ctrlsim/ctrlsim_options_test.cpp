#include "link/ctrlsim/ctrlsim_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace ctrlsim {
namespace {

TEST(CtrlsimOptions, FaultsQueueInTheOrderGiven) {
    SimulatorOptions o =
        parseOptions({"--generate", "5", "--nak", "R=2", "--silent", "R", "--hold", "80=20",
                      "--bad-checksum", "3=2", "--burst", "1", "--fast", "--once", "/dev/ttyUSB0"});
    EXPECT_EQ(o.controller.table.size(), 5u);
    EXPECT_EQ(o.controller.table[1], -0.5f);
    const auto& start = o.controller.answers[Message::start];
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[0].kind, Answer::nak);
    EXPECT_EQ(start[2].kind, Answer::silent);
    EXPECT_EQ(o.controller.answers[Message::rangeType][0].holdFor, std::chrono::seconds(20));
    EXPECT_EQ(o.controller.lineFaults[3].size(), 2u);
    EXPECT_EQ(o.controller.lineFaults[1].front(), LineFault::burst);
    EXPECT_FALSE(o.paced);
    EXPECT_TRUE(o.once);
    EXPECT_EQ(o.device, "/dev/ttyUSB0");
}

TEST(CtrlsimOptions, RejectsWhatItCannotUse) {
    for (auto arguments : std::vector<std::vector<std::string>>{{"--nak", "Q"},
                                                                {"--generate", "x"},
                                                                {"--hold", "R"},
                                                                {"--bogus"},
                                                                {"a", "b"},
                                                                {"--table"}}) {
        EXPECT_THROW(parseOptions(arguments), std::invalid_argument) << arguments[0];
    }
}

TEST(CtrlsimOptions, TableFile) {
    std::istringstream in("1.5, -2 # comment\n\n3e2\r\n");
    EXPECT_EQ(readTable(in), (std::vector<float>{1.5f, -2.0f, 300.0f}));
    std::istringstream bad("1 two");
    EXPECT_THROW(readTable(bad), std::invalid_argument);
}

}  // namespace
}  // namespace ctrlsim
