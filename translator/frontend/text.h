#pragma once
// Texts of the translator: code page 437 strings of at most 255 characters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/host/clock/clock.h"

namespace pelorin {

using Text = std::string;

inline constexpr std::size_t kMaxTextLength = 255;

// The line-break marker inside generated text; writers turn it into line ends.
inline constexpr char kLineBreak = '\x16';

// The text cut to its first 255 characters, as every stored text is.
Text shortText(std::string_view text);

// A copy in which a-z become A-Z; every other byte, accented letters included, stays.
Text upperCase(std::string_view text);

// The byte with a-z upper-cased; every other byte, accented letters included, stays.
constexpr char upperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

namespace detail {
// Eight bytes with each of a-z upper-cased, every other byte as it is.
inline std::uint64_t upperLetters(std::uint64_t bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t low7 = bytes & ~highs;
    // The high bit of each byte: at least 'a', above 'z', and no high bit of its own.
    const std::uint64_t fromA = low7 + ones * (0x80 - 'a');
    const std::uint64_t pastZ = low7 + ones * (0x80 - 'z' - 1);
    const std::uint64_t lower = fromA & ~pastZ & ~bytes & highs;
    return bytes ^ (lower >> 2);  // 0x80 >> 2 is the case bit
}
}  // namespace detail

// Same length and equal position by position after upper-casing a-z. Most
// texts compared are spelled alike or differ early: bytes are compared as
// they stand, eight at a time, and upper-cased only where they differ.
inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t left;
        std::uint64_t right;
        std::memcpy(&left, x + i, 8);
        std::memcpy(&right, y + i, 8);
        if (left != right && detail::upperLetters(left) != detail::upperLetters(right))
            return false;
    }
    for (; i < size; ++i) {
        if (x[i] != y[i] && upperLetter(x[i]) != upperLetter(y[i])) return false;
    }
    return true;
}

// A number in decimal without leading zeros or blanks ("-" only when negative).
Text decimalText(long value);

Text weekdayName(int dayNumber);  // 0 = Sunday .. 6
Text monthName(int monthNumber);  // 1 .. 12

// "Venerdí 5 Aprile 1991" and "9:5:3" for the given instant.
Text dateText(const platform::DosDateTime& at);
Text timeText(const platform::DosDateTime& at);

// The same, each reading the stamp clock anew.
Text dateText();
Text timeText();

}  // namespace pelorin
