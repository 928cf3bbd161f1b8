#pragma once
// The source scanner: the rules ask it, one step at a time, to look at, consume
// or look past the symbols of the source text.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "translator/frontend/text.h"
#include "translator/frontend/vocabulary.h"

namespace pelorin {

inline constexpr char kEndMarker = '#';
// Ends the text of a file like the end marker does (the old end-of-file byte).
inline constexpr char kCtrlZ = '\x1A';

namespace detail {
// The classes of the 256 byte values, a bit each: what the scanner asks of
// every character it passes.
enum : unsigned char { kLetterClass = 1, kDigitClass = 2, kBlankClass = 4 };
constexpr std::array<unsigned char, 256> characterClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] = kLetterClass;
    for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = kLetterClass;
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = kDigitClass;
    for (char c : {' ', '\r', '\n'}) classes[static_cast<unsigned char>(c)] = kBlankClass;
    return classes;
}
inline constexpr std::array<unsigned char, 256> kCharacterClasses = characterClasses();
inline bool hasClass(char c, unsigned char classes) {
    return (kCharacterClasses[static_cast<unsigned char>(c)] & classes) != 0;
}
}  // namespace detail

// A-Z, a-z only
inline bool isLetter(char c) {
    return detail::hasClass(c, detail::kLetterClass);
}
// 0-9
inline bool isDigit(char c) {
    return detail::hasClass(c, detail::kDigitClass);
}
// A-Z, a-z, 0-9
inline bool isLetterOrDigit(char c) {
    return detail::hasClass(c, detail::kLetterClass | detail::kDigitClass);
}
// space, CR, LF (not TAB)
inline bool isBlank(char c) {
    return detail::hasClass(c, detail::kBlankClass);
}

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
    // The symbol peeked last, as it stands in the source (its first 255
    // characters); empty at the end of the program. Valid until the next openText.
    std::string_view symbolText;

    // Reads the named file whole (run-time error when it cannot be opened or read).
    void openSource(const Text& name);
    // The same for a text already in memory.
    void openText(std::string text, const Text& name);

    // The number of symbolText in the language's vocabulary (vocabulary.h), or
    // kNotInVocabulary; worked out once for each symbol, when first asked.
    int symbolNumber() const {
        if (!numbered_) {
            number_ = vocabularyNumber(symbolText);
            numbered_ = true;
        }
        return number_;
    }

    void peekSymbol() {
        // The rules peek at a symbol several times before they accept it: the
        // symbol that symbolText already holds is not scanned again.
        if (cursor == textStart_) {
            symbolStart = mark = cursor;
            symbolEnd = textEnd_;
            return;
        }
        scanSymbol();
    }
    void acceptSymbol() {
        peekSymbol();
        if (at(cursor) != kEndMarker) cursor = symbolEnd;
        currentChar = at(cursor);
    }
    void skipChar();
    // The symbol after the one at the mark; the mark moves onto it. The
    // position and the symbol held stay as they are.
    std::string_view lookAhead();
    void resetMark();
    Text readComment();

    // The character at a position; the end marker at and past the end of the text.
    char at(std::size_t position) const {
        return position < source.size() ? source[position] : kEndMarker;
    }

  private:
    void scanSymbol();
    // Where the symbol starting at `position` ends (before its trailing blanks).
    std::size_t endOfSymbol(std::size_t position) const;
    // The scanning loops read the text's own characters, up to its terminating
    // NUL, which is no letter, digit or blank: they stop at the end as they
    // would at the end marker that at() gives there.
    char byteAt(std::size_t position) const { return source.data()[position]; }
    std::size_t skipBlanks(std::size_t position) const {
        if (position > source.size()) return position;
        while (isBlank(byteAt(position))) ++position;
        return position;
    }
    // The symbol from start to end (inside the text), cut to 255 characters.
    std::string_view textOf(std::size_t start, std::size_t end) const {
        const std::size_t length = end - start;
        return std::string_view(source.data() + start,
                                length < kMaxTextLength ? length : kMaxTextLength);
    }

    static constexpr std::size_t kNotScanned = static_cast<std::size_t>(-1);
    // Where the symbol that symbolText holds starts and ends; kNotScanned when
    // symbolText holds none.
    std::size_t textStart_ = kNotScanned;
    mutable int number_ = kNotInVocabulary;
    mutable bool numbered_ = true;
    std::size_t textEnd_ = 0;
};

namespace detail {
inline Scanner theScanner;
}  // namespace detail

// The one scanner of a translation, shared by the driver and every rule.
inline Scanner& scanner() {
    return detail::theScanner;
}

}  // namespace pelorin
