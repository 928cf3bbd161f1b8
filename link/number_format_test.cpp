#include "link/number_format.h"

#include <gtest/gtest.h>

namespace varlink {
namespace {

TEST(RealFormat, ValuesAsTheyAppearInTheDataFile) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : {
             Case{1234567.0f, " 1234567"},
             Case{12345678.0f, " 1.234568E+07"},
             Case{100.0f, " 100"},
             Case{0.1f, " .1"},
             Case{0.0000001f, " .0000001"},
             Case{0.00000015f, " 1.5E-07"},
             Case{-2.5f, "-2.5"},
             Case{0.0f, " 0"},
             Case{1.5f, " 1.5"},
             Case{-0.25f, "-.25"},
             Case{9999999.5f, " 1E+07"},      // rounding carries into a new digit
             Case{0.33333334f, " .3333333"},  // 7 significant digits
             Case{2.0e-8f, " 2E-08"},         // more than 7 places after the point
             Case{1.0e20f, " 1E+20"},
             Case{-3.0f, "-3"},
             Case{8388607.0f, " 8388607"},
         }) {
        EXPECT_EQ(formatReal(c.value), c.text) << c.value;
    }
}

TEST(RealFormat, RoundsTheExactBinaryValueHalfUp) {
    // Both are exact binary values with a 5 in the eighth digit.
    EXPECT_EQ(formatReal(1234567.5f), " 1234568");
    EXPECT_EQ(formatReal(1234566.5f), " 1234567");
    // The nearest float to 0.00000015 lies below it, and still gives 1.5.
    EXPECT_EQ(formatReal(1.49999996e-07), " 1.5E-07");
    EXPECT_EQ(formatReal(8170), " 8170");
}

TEST(IntegerFormat, SignBlankDigitsBlank) {
    EXPECT_EQ(formatInteger(17), " 17 ");
    EXPECT_EQ(formatInteger(0), " 0 ");
    EXPECT_EQ(formatInteger(-5), "-5 ");
}

TEST(Zones, PadToTheNextMultipleOf14) {
    struct Case {
        const char* text;
        std::size_t width;
    };
    for (Case c : {Case{"Error in transaction :", 28}, Case{"Error in opening : ", 28},
                   Case{"Error in initialization :", 28}, Case{"", 14},
                   Case{"exactly fourteen", 28}, Case{"thirteen char", 14}}) {
        std::string line = c.text;
        padToNextZone(line);
        EXPECT_EQ(line.size(), c.width) << c.text;
    }
}

}  // namespace
}  // namespace varlink
