/*
 * Checks the stamps, the case rules and the eight-byte comparison of text.h. Stamps are tested
 * first from fixed instants and then through the stamp clock, which is steered by an environment
 * variable. sameText is held to the plain definition, equality of the upper-cased copies.
 */
#include "translator/frontend/text.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

platform::DosDateTime at(int year, int month, int day, int weekday, int h, int m, int s) {
    // With hundredths at 99, a stamp that rounded up would show 4 seconds instead of 3.
    return {.year = year,
            .month = month,
            .day = day,
            .weekday = weekday,
            .hour = h,
            .minute = m,
            .second = s,
            .hundredths = 99};
}

TEST(Text, TimeAndDateStamps) {
    EXPECT_EQ(timeText(at(1991, 4, 5, 5, 9, 5, 3)), "9:5:3");
    EXPECT_EQ(timeText(at(1991, 4, 5, 5, 23, 59, 59)), "23:59:59");
    EXPECT_EQ(timeText(at(1991, 4, 5, 5, 0, 0, 0)), "0:0:0");
    EXPECT_EQ(dateText(at(1991, 4, 5, 5, 0, 0, 0)), "Venerd\xA1 5 Aprile 1991");
    EXPECT_EQ(dateText(at(1991, 12, 1, 0, 0, 0, 0)), "Domenica 1 Dicembre 1991");
    EXPECT_EQ(weekdayName(3), "Mercoled\xA1");
    EXPECT_EQ(monthName(9), "Settembre");
}

TEST(Text, StampClockFollowsSourceDateEpoch) {
    // 670842303 seconds after the epoch is 5 April 1991, 09:05:03 UTC.
    setenv("SOURCE_DATE_EPOCH", "670842303", 1);
    EXPECT_EQ(dateText(), "Venerd\xA1 5 Aprile 1991");
    EXPECT_EQ(timeText(), "9:5:3");
    // The environment belongs to the whole process, so the variable must not outlive this test.
    unsetenv("SOURCE_DATE_EPOCH");
}

TEST(Text, CaseOperations) {
    EXPECT_EQ(upperCase("Subr1"), "SUBR1");
    EXPECT_EQ(upperCase("citt\x85"), "CITT\x85");
    EXPECT_TRUE(sameText("EndSubr", "ENDSUBR"));
    EXPECT_FALSE(sameText("END", "END "));
    EXPECT_TRUE(sameText("", ""));
    EXPECT_FALSE(sameText("\x85", "\xb7"));  // accented letters have no case here
}

// Every pair of byte values, in the eight-byte part of a text and in its
// tail, compares as the upper-cased copies do.
TEST(Text, SameTextAgreesWithUpperCaseForEveryByteAnywhere) {
    // Nineteen bytes make two eight-byte blocks (0-15) and a tail (16-18); the positions below
    // touch both blocks, their edges and the tail.
    const std::string base = "Nineteen characters";
    for (std::size_t at : {0u, 5u, 7u, 8u, 15u, 16u, 18u}) {
        for (int c = 0; c < 256; ++c) {
            for (int d = 0; d < 256; ++d) {
                std::string a = base, b = base;
                a[at] = static_cast<char>(c);
                b[at] = static_cast<char>(d);
                ASSERT_EQ(sameText(a, b), upperCase(a) == upperCase(b))
                    << at << " " << c << " " << d;
            }
        }
    }
}

}  // namespace
}  // namespace pelorin
