/*
 * Sets a simulated clock to chosen times and checks a SecondsTimer against it: its readings are
 * whole seconds, rounded up from 50 hundredths and wrapping from 59 to 0, so limits count changes
 * of reading and not elapsed time.
 */
#include "link/seconds_timer.h"

#include <gtest/gtest.h>

namespace varlink {
namespace {

using namespace std::chrono_literals;

platform::DosDateTime at(int second, int hundredths) {
    platform::DosDateTime t;
    t.hour = 10;
    t.minute = 20;
    t.second = second;
    t.hundredths = hundredths;
    return t;
}

TEST(SecondsTimer, ReadingsAreRoundedSeconds) {
    platform::SimulatedClock clock(at(12, 49));
    SecondsTimer timer(clock);
    EXPECT_EQ(timer.reading(), 12);
    clock.set(at(12, 50));
    EXPECT_EQ(timer.reading(), 13);
    clock.set(at(59, 50));
    EXPECT_EQ(timer.reading(), 0);
}

TEST(SecondsTimer, ExpiresAfterTheLimitInWholeReadings) {
    platform::SimulatedClock clock(at(10, 40));  // reading 10
    SecondsTimer timer(clock);
    timer.start(3);
    clock.set(at(12, 49));  // reading 12
    EXPECT_FALSE(timer.expired());
    clock.set(at(12, 50));  // reading 13: 2.1 seconds later
    EXPECT_TRUE(timer.expired());
}

TEST(SecondsTimer, OneWrapOfTheMinuteIsRecognised) {
    platform::SimulatedClock clock(at(59, 0));
    SecondsTimer timer(clock);
    // From reading 59, reading 0 has to count as 1 second and reading 1 as 2.
    timer.start(2);
    clock.advance(1000ms);  // reading 0
    EXPECT_FALSE(timer.expired());
    clock.advance(1000ms);  // reading 1
    EXPECT_TRUE(timer.expired());
}

TEST(SecondsTimer, NextReadingIsWhenTheHundredthsPass50) {
    platform::SimulatedClock clock(at(5, 20));
    SecondsTimer timer(clock);
    // From 5.20 to the change at 5.50 are 300 ms; the extra millisecond puts the wake-up past it.
    EXPECT_EQ(timer.untilNextReading(), 301ms);
    clock.set(at(5, 50));
    EXPECT_EQ(timer.untilNextReading(), 1001ms);
    clock.set(at(5, 80));
    EXPECT_EQ(timer.untilNextReading(), 701ms);
}

}  // namespace
}  // namespace varlink
