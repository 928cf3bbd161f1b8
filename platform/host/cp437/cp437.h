#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.

#include <string>
#include <string_view>

namespace platform {

// The Unicode character that code page 437 byte `byte` shows on the PC screen.
// Bytes below 32 map to the PC's graphic glyphs (smileys, arrows...), except that
// callers writing text streams keep control bytes as they are (see cp437ToUtf8).
char32_t cp437ToUnicode(unsigned char byte);

// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// Converts a code page 437 text stream to UTF-8. Control bytes (below 32 and 127)
// are kept as they are, so line ends, tabs and escape sequences still work.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace platform
