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

}  // namespace
}  // namespace pelorin::lsp
