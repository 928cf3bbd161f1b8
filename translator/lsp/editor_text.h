#pragma once
// The editor's text (UTF-8, positions in UTF-16 code units) as the translator
// reads it (code page 437, one byte a character), and positions between them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::lsp {

struct Position {
    std::size_t line = 0;       // 0-based
    std::size_t character = 0;  // 0-based, UTF-16 code units
};

class EditorText {
  public:
    std::string cp437;  // a character the code page lacks becomes '?'

    static EditorText fromUtf8(std::string_view utf8);

    // Both in time logarithmic in the text's size (offsetOf: and linear in
    // the line's), so that every symbol of a large file can be placed.
    Position positionOf(std::size_t offset) const;
    std::size_t offsetOf(Position position) const;

  private:
    // Built once per text: where each line begins (the first at 0), and the
    // offsets of the characters that take two UTF-16 units, both ascending.
    std::vector<std::size_t> lineStarts_{0};
    std::vector<std::size_t> wideAt_;
};

// Code page 437 text as UTF-8, for JSON (every byte has its own character).
std::string utf8Of(std::string_view cp437);
// And back; characters outside the code page become '?'.
std::string cp437Of(std::string_view utf8);

}  // namespace pelorin::lsp
