#pragma once
// The editor's text (UTF-8, positions in UTF-16 code units) as the translator
// reads it (code page 437, one byte a character), and positions between them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::lsp {

struct Position {
    std::size_t line = 0;       // 0-based
    std::size_t character = 0;  // 0-based, UTF-16 code units
};

struct EditorText {
    std::string cp437;  // a character the code page lacks becomes '?'
    // Per byte of cp437: 2 where the editor's character needs two UTF-16 units.
    std::vector<std::uint8_t> wide;

    static EditorText fromUtf8(std::string_view utf8);

    Position positionOf(std::size_t offset) const;
    std::size_t offsetOf(Position position) const;
};

// Code page 437 text as UTF-8, for JSON (every byte has its own character).
std::string utf8Of(std::string_view cp437);
// And back; characters outside the code page become '?'.
std::string cp437Of(std::string_view utf8);

}  // namespace pelorin::lsp
