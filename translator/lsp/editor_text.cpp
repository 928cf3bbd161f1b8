/*
 * Converts between the editor's UTF-8 text and the translator's code page 437 bytes, and maps byte
 * offsets to line and UTF-16 column. fromUtf8 decodes the text once and records line starts and
 * wide characters. positionOf and offsetOf then answer from those two ascending lists by binary
 * search, so cp437 must not be changed after it is built.
 */
#include "translator/lsp/editor_text.h"

#include <algorithm>
#include <unordered_map>

#include "platform/host/cp437/cp437.h"

namespace pelorin::lsp {
namespace {

// The reverse of cp437ToUtf8: control bytes stand for themselves.
const std::unordered_map<char32_t, char>& byteOfCharacter() {
    static const auto table = [] {
        std::unordered_map<char32_t, char> map;
        for (int byte = 0; byte < 256; ++byte) {
            const auto b = static_cast<unsigned char>(byte);
            const char32_t c = (b < 32 || b == 127) ? b : platform::cp437ToUnicode(b);
            map.emplace(c, static_cast<char>(b));
        }
        return map;
    }();
    return table;
}

// One character of UTF-8 text, or U+FFFD for a malformed sequence (one byte eaten).
char32_t decodeOne(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // -1 marks a stray continuation byte (0x80 to 0xBF), which cannot start a character.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For C3 A8 the mask is 0x1F, leaving 3, and (3 << 6)
    // | 0x28 gives 0xE8.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            // The byte that broke the sequence stays unread and starts the next character.
            return 0xFFFD;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

bool endsLine(std::string_view text, std::size_t i) {
    // In CR LF only the LF ends the line, so the pair counts once.
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

}  // namespace

EditorText EditorText::fromUtf8(std::string_view utf8) {
    EditorText text;
    text.cp437.reserve(utf8.size());
    const auto& table = byteOfCharacter();
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = decodeOne(utf8, at);
        const auto found = table.find(c);
        // Noted before the push, while the size is still this character's own offset.
        if (c > 0xFFFF) text.wideAt_.push_back(text.cp437.size());
        text.cp437.push_back(found == table.end() ? '?' : found->second);
    }
    for (std::size_t i = 0; i < text.cp437.size(); ++i) {
        if (endsLine(text.cp437, i)) text.lineStarts_.push_back(i + 1);
    }
    return text;
}

Position EditorText::positionOf(std::size_t offset) const {
    if (offset > cp437.size()) offset = cp437.size();
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    // The first line start is 0, so at least one start is at or before the offset and the
    // subtraction cannot go below zero.
    const std::size_t line = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
    const std::size_t start = lineStarts_[line];
    // One unit a character, and one more for each wide one.
    const auto wideBefore = [this](std::size_t at) {
        return static_cast<std::size_t>(std::lower_bound(wideAt_.begin(), wideAt_.end(), at) -
                                        wideAt_.begin());
    };
    // In "a", an emoji, "z", offset 2 is the z: 2 - 0 + 1 - 0 gives column 3.
    return {line, offset - start + wideBefore(offset) - wideBefore(start)};
}

std::size_t EditorText::offsetOf(Position position) const {
    if (position.line >= lineStarts_.size()) return cp437.size();
    std::size_t i = lineStarts_[position.line];
    auto wide = std::lower_bound(wideAt_.begin(), wideAt_.end(), i);
    for (std::size_t units = 0; i < cp437.size() && units < position.character; ++i) {
        if (cp437[i] == '\r' || cp437[i] == '\n') break;
        // A column inside a two-unit character lands after it: column 2 of that same text gives
        // offset 2.
        const bool twoUnits = wide != wideAt_.end() && *wide == i;
        if (twoUnits) ++wide;
        units += twoUnits ? 2 : 1;
    }
    return i;
}

std::string utf8Of(std::string_view cp437) {
    return platform::cp437ToUtf8(cp437);
}

std::string cp437Of(std::string_view utf8) {
    return EditorText::fromUtf8(utf8).cp437;
}

}  // namespace pelorin::lsp
