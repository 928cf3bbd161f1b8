/*
 * Tests the renderer by the exact bytes it returns for a powered-on PC, then the attribute
 * sequences and a mixed run of decoder input. Most renderer tests call render more than once,
 * since what it sends depends on what it sent before.
 */
#include "platform/host/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include "platform/host/terminal/attribute_colours.h"
#include "platform/host/terminal/key_decoder.h"

namespace platform::terminal {
namespace {

// GoogleTest makes a new fixture for each test, so each starts with a renderer that has sent
// nothing.
struct Renderer : ::testing::Test {
    Pc pc;
    ScreenRenderer renderer;
    void SetUp() override { powerOn(pc, {}); }
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
        // Character in the low byte, attribute in the high one: C9h with 0Fh is stored as 0FC9h.
        pc.memory.writeWord({0xB800, cellOffset(row, column)},
                            static_cast<std::uint16_t>(attribute << 8 | character));
    }
};

TEST_F(Renderer, FirstDrawClearsAndSendsEveryCellThenOnlyChangedOnes) {
    std::string first = renderer.render(pc, {80, 25});
    // Searching backwards from position 0 can match only there, so this tests how the string
    // starts.
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);
    // The blank screen is 80 x 25 = 2000 spaces, and the escape sequences contain none, so the
    // count is exact.
    EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 2000);
    EXPECT_EQ(renderer.render(pc, {80, 25}), "");  // nothing changed
    put(3, 10, 0xC9, 0x0F);
    put(3, 11, 0xCD, 0x0F);
    put(3, 12, ' ', 0x07);  // written, but the same as before
    std::string next = renderer.render(pc, {80, 25});
    // Two adjacent cells share one move and one attribute; the last move takes the cursor back to
    // its place at the top left.
    EXPECT_EQ(next, "\x1b[4;11H\x1b[0;97;40m╔═\x1b[1;1H");
}

TEST_F(Renderer, ATerminalTooSmallGetsAMessageAndAFullDrawOnceLargeEnough) {
    renderer.render(pc, {80, 25});
    // One column short is enough, though there are rows to spare.
    std::string small = renderer.render(pc, {79, 30});
    EXPECT_NE(small.find(terminalTooSmallMessage({79, 30})), std::string::npos);
    EXPECT_NE(small.find("79 x 30"), std::string::npos);
    EXPECT_EQ(renderer.render(pc, {79, 30}), "");
    std::string again = renderer.render(pc, {100, 40});
    // A larger terminal still gets only the PC's 2000 cells.
    EXPECT_EQ(std::count(again.begin(), again.end(), ' '), 2000);
}

TEST_F(Renderer, TheCursorHidesWhenItsShapeOrPlaceSaysSo) {
    EXPECT_NE(renderer.render(pc, {80, 25}).find("\x1b[?25h"), std::string::npos);
    bios::setCursorShape(pc, 0x2000);
    EXPECT_EQ(renderer.render(pc, {80, 25}), "\x1b[?25l");
    bios::setCursorShape(pc, 0x0607);
    bios::setCursor(pc, 25, 0);  // below the screen
    // The reason for hiding has changed but the cursor is hidden already, so nothing is sent.
    EXPECT_EQ(renderer.render(pc, {80, 25}), "");
    bios::setCursor(pc, 2, 3);
    EXPECT_EQ(renderer.render(pc, {80, 25}), "\x1b[3;4H\x1b[?25h");
}

TEST(AttributeColours, ColourAndMonochromeAttributes) {
    EXPECT_EQ(attributeSequence(0x0A, false), "\x1b[0;92;40m");
    EXPECT_EQ(attributeSequence(0x8F, false), "\x1b[0;97;40;5m");
    EXPECT_EQ(attributeSequence(0x1E, false), "\x1b[0;93;44m");
    EXPECT_EQ(attributeSequence(0x07, true), "\x1b[0;37;40m");
    // F0h is reverse, 70h, with the blink bit.
    EXPECT_EQ(attributeSequence(0xF0, true), "\x1b[0;30;47;5m");
    EXPECT_EQ(attributeSequence(0x01, true), "\x1b[0;37;40;4m");
}

TEST(KeyDecoder, TerminalBytesBecomePcKeys) {
    KeyDecoder decoder;
    // Eight inputs give seven keys: code page 437 has no euro sign, so the last one is dropped.
    std::vector<KeyCode> keys = decoder.decode("a\r\x7f\x03\x1b[A\x1b[3~\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(keys, (std::vector<KeyCode>{0x1E61, 0x1C0D, 0x0E08, 0x2E03, 0x4800, 0x5300, 0x82}));
    EXPECT_EQ(decoder.decode("\xc3"), std::vector<KeyCode>{});  // waits for the rest
    // A4h completes the C3h from the call before, which makes U+00E4, byte 84h.
    EXPECT_EQ(decoder.decode("\xa4"), std::vector<KeyCode>{0x84});
    EXPECT_EQ(decoder.decode("\x1b"), std::vector<KeyCode>{0x011B});
}

}  // namespace
}  // namespace platform::terminal
