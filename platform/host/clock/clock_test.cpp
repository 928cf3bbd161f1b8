/*
 * Checks the stamp clock against a known instant and the simulated clock across a year's end.
 */
#include "platform/host/clock/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(Clock, SourceDateEpochFixesTheStampInUtc) {
    // 1991-04-05 09:05:03 UTC, a Friday.
    setenv("SOURCE_DATE_EPOCH", "670842303", 1);
    // The variable is read during now(), so it must still be set here; it is removed before the
    // checks so that later tests see the host's time.
    DosDateTime t = stampClock().now();
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(t.year, 1991);
    EXPECT_EQ(t.month, 4);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.weekday, 5);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 3);
}

TEST(Clock, SimulatedClockMovesOnlyWhenAdvanced) {
    SimulatedClock clock({.year = 1991,
                          .month = 12,
                          .day = 31,
                          .weekday = 2,
                          .hour = 23,
                          .minute = 59,
                          .second = 59,
                          .hundredths = 50});
    EXPECT_EQ(clock.now().hundredths, 50);
    // 59.50 s plus 0.60 s is 60.10 s, so every field from second up to year has to carry.
    clock.advance(std::chrono::milliseconds(600));
    DosDateTime t = clock.now();
    EXPECT_EQ(t.year, 1992);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.weekday, 3);  // Wednesday
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 10);
}

}  // namespace
}  // namespace platform
