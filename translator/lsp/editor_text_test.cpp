// The editor's UTF-8 text and UTF-16 positions against the translator's code
// page 437 characters.
#include "translator/lsp/editor_text.h"

#include <gtest/gtest.h>

namespace pelorin::lsp {
namespace {

TEST(EditorText, EachCharacterIsOneByteOfTheCodePage) {
    // è is 0x8A in code page 437; the emoji is none of its characters.
    const EditorText text = EditorText::fromUtf8("! \xC3\xA8 \xF0\x9F\x98\x80 x\r\ny");
    EXPECT_EQ(text.cp437, "! \x8A ? x\r\ny");
    EXPECT_EQ(utf8Of(text.cp437.substr(0, 3)), "! \xC3\xA8");
}

TEST(EditorText, PositionsCountUtf16UnitsOnLinesEndedAnyWay) {
    const EditorText text = EditorText::fromUtf8("a\xF0\x9F\x98\x80z\r\nb\rc\nd");
    const struct {
        std::size_t offset, line, character;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 3}, {5, 1, 0}, {7, 2, 0}, {9, 3, 0}, {10, 3, 1}};
    for (const auto& c : cases) {
        const Position p = text.positionOf(c.offset);
        EXPECT_EQ(p.line, c.line) << c.offset;
        EXPECT_EQ(p.character, c.character) << c.offset;
        EXPECT_EQ(text.offsetOf(p), std::min(c.offset, text.cp437.size())) << c.offset;
    }
    EXPECT_EQ(text.offsetOf({0, 99}), 3u);  // past the end of a line: its end
}

TEST(EditorText, EveryOffsetIsPlacedAsALineByLineCountPlacesIt) {
    std::string utf8;
    for (const char* piece : {"x", "\xF0\x9F\x98\x80", "\r\n", "\xC3\xA8", "\r", "\n", "\r\r\n"}) {
        for (int i = 0; i < 3; ++i) utf8 += piece;
        utf8 += "ab";
    }
    const EditorText text = EditorText::fromUtf8(utf8);
    // The count done by hand, UTF-16 unit by unit over the UTF-8 text.
    std::size_t line = 0, character = 0, offset = 0;
    for (std::size_t at = 0; at <= utf8.size(); ++offset) {
        const Position p = text.positionOf(offset);
        EXPECT_EQ(p.line, line) << offset;
        EXPECT_EQ(p.character, character) << offset;
        // Between the CR and the LF of a line end no editor places anything.
        const bool insideCrLf = at > 0 && utf8[at - 1] == '\r' && utf8[at] == '\n';
        if (!insideCrLf) {
            EXPECT_EQ(text.offsetOf(p), offset) << offset;
        }
        if (at == utf8.size()) break;
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const bool endsLine = utf8[at] == '\n' ||
                              (utf8[at] == '\r' && (at + 1 == utf8.size() || utf8[at + 1] != '\n'));
        at += length;
        character = endsLine ? 0 : character + (length == 4 ? 2 : 1);
        line += endsLine ? 1 : 0;
    }
    EXPECT_EQ(text.positionOf(offset + 5).line, line);
    EXPECT_EQ(text.offsetOf({line + 1, 0}), text.cp437.size());
    EXPECT_EQ(EditorText().positionOf(3).line, 0u);
    EXPECT_EQ(EditorText().offsetOf({2, 2}), 0u);
}

}  // namespace
}  // namespace pelorin::lsp
