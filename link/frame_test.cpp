#include "link/frame.h"

#include <gtest/gtest.h>

namespace varlink {
namespace {

TEST(Frame, RangeRequestForFiveValuesFromIndexFive) {
    EXPECT_EQ("D" + buildFrame("0005000A"), "D040005000A0F\r\n");
}

TEST(Frame, ChecksumIsTheSumOfThePairsModulo256) {
    EXPECT_EQ(frameChecksum(""), "00");
    EXPECT_EQ(frameChecksum("FF01"), "00");
    EXPECT_EQ(frameChecksum("FFFF"), "FE");
    EXPECT_EQ(frameChecksum("0102030"), "06");  // the odd digit is in no pair
    EXPECT_EQ(frameChecksum("7FFF0080"), "FE");
}

TEST(Frame, DigitValues) {
    EXPECT_EQ(hexDigitValue('0'), 0);
    EXPECT_EQ(hexDigitValue('9'), 9);
    EXPECT_EQ(hexDigitValue('A'), 10);
    EXPECT_EQ(hexDigitValue('F'), 15);
    EXPECT_EQ(hexDigitValue('a'), 42);  // not refused: it shows up as a checksum mismatch
    EXPECT_EQ(hexPairValue("7F"), 127);
    EXPECT_EQ(toHex(0, 0), "0");
    EXPECT_EQ(toHex(10, 4), "000A");
    EXPECT_EQ(toHex(0x7FFF, 4), "7FFF");
}

}  // namespace
}  // namespace varlink
