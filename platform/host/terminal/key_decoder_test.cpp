/*
 * Checks the decoder against a table that pairs terminal bytes with BIOS key codes, then with
 * several keys in one read. Each table row runs as a test of its own through the Keys fixture, so
 * a failure names its key.
 */
#include "platform/host/terminal/key_decoder.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

struct KeyCase {
    // Also becomes part of the test's name, so names must still differ once everything but letters
    // and digits is taken out.
    const char* name;
    // Its length is found from the literal up to the first zero byte, so Ctrl-@, which is sent as
    // 00h, cannot be tested by a row.
    std::string_view bytes;
    KeyCode key;
};

// What a terminal (xterm, tmux, the Linux console) sends for a key, and the
// code that the BIOS would have put into its buffer.
const KeyCase keyCases[] = {
    {"a", "a", 0x1E61},
    {"Z", "Z", 0x2C5A},
    {"1", "1", 0x0231},
    {"exclamation", "!", 0x0221},
    {"0", "0", 0x0B30},
    {"space", " ", 0x3920},
    {"slash", "/", 0x352F},
    {"Enter", "\r", 0x1C0D},
    {"Esc", "\x1b", 0x011B},
    {"Backspace", "\x7f", 0x0E08},
    {"Tab", "\t", 0x0F09},
    {"Shift-Tab", "\x1b[Z", 0x0F00},
    {"Ctrl-A", "\x01", 0x1E01},
    {"Ctrl-C", "\x03", 0x2E03},
    {"Ctrl-Z", "\x1a", 0x2C1A},
    {"Alt-x", "\x1bx", 0x2D00},
    {"Alt-1",
     "\x1b"
     "1",
     0x7800},
    {"Up", "\x1b[A", 0x4800},
    {"Down (application mode)", "\x1bOB", 0x5000},
    {"Right", "\x1b[C", 0x4D00},
    {"Left", "\x1b[D", 0x4B00},
    {"Ctrl-Left", "\x1b[1;5D", 0x7300},
    {"Ctrl-Right", "\x1b[1;5C", 0x7400},
    {"Alt-Up", "\x1b[1;3A", 0x9800},
    {"Shift-Up", "\x1b[1;2A", 0x4800},
    {"Home", "\x1b[H", 0x4700},
    {"Home (numbered)", "\x1b[1~", 0x4700},
    {"End", "\x1b[F", 0x4F00},
    {"End (numbered)", "\x1b[4~", 0x4F00},
    {"Ctrl-Home", "\x1b[1;5H", 0x7700},
    {"Ctrl-End", "\x1b[1;5F", 0x7500},
    {"PgUp", "\x1b[5~", 0x4900},
    {"PgDn", "\x1b[6~", 0x5100},
    {"Ctrl-PgUp", "\x1b[5;5~", 0x8400},
    {"Ctrl-PgDn", "\x1b[6;5~", 0x7600},
    {"Ins", "\x1b[2~", 0x5200},
    {"Del", "\x1b[3~", 0x5300},
    {"Ctrl-Del", "\x1b[3;5~", 0x9300},
    {"F1", "\x1bOP", 0x3B00},
    {"F4", "\x1bOS", 0x3E00},
    {"F5", "\x1b[15~", 0x3F00},
    {"F6", "\x1b[17~", 0x4000},
    {"F10", "\x1b[21~", 0x4400},
    {"F11", "\x1b[23~", 0x8500},
    {"F12", "\x1b[24~", 0x8600},
    {"Shift-F1", "\x1b[1;2P", 0x5400},
    {"Ctrl-F2", "\x1b[1;5Q", 0x5F00},
    {"Alt-F3", "\x1b[1;3R", 0x6A00},
    {"Shift-F5", "\x1b[15;2~", 0x5800},
    {"Ctrl-F10", "\x1b[21;5~", 0x6700},
    {"Alt-F10", "\x1b[21;3~", 0x7100},
    {"Shift-F12", "\x1b[24;2~", 0x8800},
    {"F1 (Linux console)", "\x1b[[A", 0x3B00},
    {"e acute (UTF-8)", "\xc3\xa9", 0x0082},
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, TerminalBytesBecomeTheBiosKeyCode) {
    // A new decoder for each row, so that no held-back bytes pass from one case to the next.
    KeyDecoder decoder;
    // The whole vector is compared: a row also fails if its bytes give a second key or none.
    EXPECT_EQ(decoder.decode(GetParam().bytes), std::vector<KeyCode>{GetParam().key})
        << std::hex << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                             std::string name;
                             // GoogleTest does not accept spaces, hyphens or brackets in a
                             // parameter's name: "Home (numbered)" becomes "Homenumbered".
                             for (char c : std::string(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(KeyDecoderStream, SequencesInOneReadAndAcrossReads) {
    KeyDecoder decoder;
    // A sequence between letters must use up exactly its own bytes: one too many would swallow the
    // 'c', one too few would add a key.
    EXPECT_EQ(decoder.decode("ab\x1b[1;5Dc"),
              (std::vector<KeyCode>{0x1E61, 0x3062, 0x7300, 0x2E63}));
    // 99 is no known key number, so the sequence gives nothing, but the 'x' after it must still
    // come through.
    EXPECT_EQ(decoder.decode("\x1b[99~x"), std::vector<KeyCode>{0x2D78});  // unknown: dropped
}

}  // namespace
}  // namespace platform::terminal
