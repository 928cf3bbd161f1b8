#pragma once
// The source scanner: the rules ask it, one step at a time, to look at, consume
// or look past the symbols of the source text.

#include <cstddef>
#include <string>

#include "translator/frontend/text.h"

namespace pelorin {

inline constexpr char kEndMarker = '#';
// Ends the text of a file like the end marker does (the old end-of-file byte).
inline constexpr char kCtrlZ = '\x1A';

bool isLetter(char c);  // A-Z, a-z only
bool isDigit(char c);   // 0-9
bool isBlank(char c);   // space, CR, LF (not TAB)

struct Scanner {
    // The whole source file, byte for byte; positions index into it. The end of
    // the text reads as the end marker, so nothing past it is ever looked at.
    std::string source;
    Text sourceName;
    std::size_t cursor = 0;
    std::size_t symbolStart = 0;
    std::size_t symbolEnd = 0;
    std::size_t mark = 0;
    char currentChar = kEndMarker;
    Text symbolText;

    // Reads the named file whole (run-time error when it cannot be opened or read).
    void openSource(const Text& name);
    // The same for a text already in memory.
    void openText(std::string text, const Text& name);

    void peekSymbol();
    void acceptSymbol();
    void skipChar();
    Text lookAhead();
    void resetMark();
    Text readComment();

    // The character at a position; the end marker at and past the end of the text.
    char at(std::size_t position) const {
        return position < source.size() ? source[position] : kEndMarker;
    }

  private:
    void readIdentifier(std::size_t& position);
    void readNumber(std::size_t& position);

    static constexpr std::size_t kNotScanned = static_cast<std::size_t>(-1);
    // Where the symbol that symbolText holds starts and ends; kNotScanned when
    // symbolText holds none.
    std::size_t textStart_ = kNotScanned;
    std::size_t textEnd_ = 0;
};

// The one scanner of a translation, shared by the driver and every rule.
Scanner& scanner();

}  // namespace pelorin
