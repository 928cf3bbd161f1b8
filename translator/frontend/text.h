#pragma once
// Texts of the translator: code page 437 strings of at most 255 characters.

#include <cstddef>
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

// Same length and equal position by position after upper-casing a-z.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperLetter(a[i]) != upperLetter(b[i])) return false;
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
