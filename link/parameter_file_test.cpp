/*
 * Feeds literal texts to readParameterFields and checks what comes back. One table lists texts
 * with the two integers expected, the other texts with the error number thrown. Failure messages
 * carry the text of their case.
 */
#include "link/parameter_file.h"

#include <gtest/gtest.h>

namespace varlink {
namespace {

TEST(ParameterFile, SeparatorsAndRounding) {
    struct Case {
        const char* text;
        int firstIndex;
        int count;
    };
    for (Case c : {
             Case{"5,10", 5, 10},
             Case{"5,10\r\n", 5, 10},
             Case{"5 10", 5, 10},
             Case{"5\r\n10\r\n", 5, 10},
             Case{"5\n10\n", 5, 10},  // host line ends
             Case{"  5 ,  10 junk", 5, 10},
             Case{"5 \r\n 10", 5, 10},
             Case{"3.5,2", 4, 2},
             Case{"-2.5,-0.4", -3, 0},
             Case{"1E2,+7", 100, 7},
             Case{"1e,2x", 1, 2},  // reading stops where the number cannot go on
             Case{"abc,7", 0, 7},
             Case{",7", 0, 7},  // an empty field is 0
             Case{"5,,", 5, 0},
             Case{"0,0", 0, 0},
             Case{"32767,-32768", 32767, -32768},
             Case{"5,10\x1A,junk", 5, 10},
         }) {
        ParameterFields fields = readParameterFields(c.text);
        EXPECT_EQ(fields.firstIndex, c.firstIndex) << c.text;
        EXPECT_EQ(fields.count, c.count) << c.text;
    }
}

TEST(ParameterFile, Errors) {
    // A std::string keeps the NUL byte of one case in the text, where it is skipped like other
    // junk after a number.
    struct Case {
        std::string text;
        int error;
    };
    // The literal with \x1A is split before 10 because a hex escape takes in every hex digit that
    // follows it. The end mark then hides the 10, so the second field is missing.
    for (const Case& c : {
             Case{"", 62}, Case{"5", 62}, Case{"5,", 62}, Case{"5\r\n", 62}, Case{"5   ", 62},
             Case{"5\x1A"
                  "10",
                  62},
             Case{std::string("5\0", 2), 62}, Case{"32768,1", 6}, Case{"1,32767.5", 6},
             Case{"-32768.5,1", 6}, Case{"1E400,1", 6},
             Case{"99999", 6},  // the first number is rejected before the second is missing
         }) {
        try {
            readParameterFields(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.number, c.error) << c.text;
        }
    }
}

}  // namespace
}  // namespace varlink
