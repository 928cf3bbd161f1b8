#include "platform/host/cp437/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, ShowsItalianLettersAndFrameCharacters) {
    EXPECT_EQ(cp437ToUtf8("\x8A\xA1\xA2\xF8\xB3"),
              "è"
              "í"
              "ó"
              "°"
              "│");
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC"), "╔═╗║╚╝");
}

TEST(Cp437, KeepsControlBytesInTextStreams) {
    EXPECT_EQ(cp437ToUtf8("a\r\n\t\x1b[2J"), "a\r\n\t\x1b[2J");
    EXPECT_EQ(cp437ToUnicode(0x01), U'\u263A');  // on the screen a control byte is a glyph
}

}  // namespace
}  // namespace platform
