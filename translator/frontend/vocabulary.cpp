#include "translator/frontend/vocabulary.h"

#include <array>
#include <cstdint>

#include "translator/frontend/text.h"

namespace pelorin {
namespace {

constexpr std::array<std::string_view, kVocabularySize> kWords = {
    "GRASP",   "RELEASE",  "MOVETO",     "GOTO",   "DELAY",   "SETPORT",   "LINEAR", "SPEED",
    "DMOVETO", "WAITPORT", "!",          "IF",     "FOR",     "THEN",      "ELSE",   "ENDIF",
    "TO",      "STEP",     "ENDFOR",     "SUBR",   "ENDSUBR", "PARAMETER", "CONST",  "VAR",
    "END",     "PT",       "PORTSTATUS", "FROMPT", ">",       "<",         "=",      "F",
    "SIN",     "ASIN",     "COS",        "ACOS",   "TAN",     "ATAN",      "LN",     "ALN",
    "-",       "+",        "*",          "^",      "/"};

constexpr bool longWordsStartWithLetters() {
    for (std::string_view word : kWords) {
        if (word.size() > 1 && !(word[0] >= 'A' && word[0] <= 'Z')) return false;
    }
    return true;
}
static_assert(longWordsStartWithLetters());

constexpr bool longWordsEndWithLetters() {
    for (std::string_view word : kWords) {
        if (word.size() > 1 && !(word.back() >= 'A' && word.back() <= 'Z')) return false;
    }
    return true;
}
static_assert(longWordsEndWithLetters());

constexpr std::size_t kSlots = 128;

// A slot from the length and the first, second and last letters: with the
// right factors no two words of the vocabulary share one.
struct SlotHash {
    unsigned lengthFactor = 0;
    unsigned secondFactor = 0;
    unsigned lastFactor = 0;

    constexpr std::size_t operator()(std::string_view word) const {
        const auto first = static_cast<unsigned char>(upperLetter(word.front()));
        const auto second = static_cast<unsigned char>(upperLetter(word[word.size() > 1 ? 1 : 0]));
        const auto last = static_cast<unsigned char>(upperLetter(word.back()));
        return (word.size() * lengthFactor + first + second * secondFactor + last * lastFactor) %
               kSlots;
    }
};

struct SlotTable {
    SlotHash hash;
    std::array<std::int8_t, kSlots> number{};
};

constexpr SlotTable buildSlots() {
    for (unsigned lengthFactor = 1; lengthFactor < 32; ++lengthFactor) {
        for (unsigned secondFactor = 1; secondFactor < 32; ++secondFactor) {
            for (unsigned lastFactor = 1; lastFactor < 32; ++lastFactor) {
                SlotTable table;
                table.hash = {lengthFactor, secondFactor, lastFactor};
                for (auto& slot : table.number) slot = kNotInVocabulary;
                bool clash = false;
                for (std::size_t i = 0; i < kWords.size() && !clash; ++i) {
                    auto& slot = table.number[table.hash(kWords[i])];
                    clash = slot != kNotInVocabulary;
                    slot = static_cast<std::int8_t>(i);
                }
                if (!clash) return table;
            }
        }
    }
    return {};
}

constexpr SlotTable kSlotTable = buildSlots();
static_assert(kSlotTable.hash.lengthFactor != 0, "no slot hash without clashes");

// The words of one character (operators and signs) by their byte.
constexpr std::array<std::int8_t, 256> buildSingles() {
    std::array<std::int8_t, 256> number{};
    for (auto& entry : number) entry = kNotInVocabulary;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (kWords[i].size() != 1) continue;
        const auto byte = static_cast<unsigned char>(kWords[i][0]);
        number[byte] = static_cast<std::int8_t>(i);
        if (byte >= 'A' && byte <= 'Z') number[byte - 'A' + 'a'] = static_cast<std::int8_t>(i);
    }
    return number;
}

constexpr std::array<std::int8_t, 256> kSingles = buildSingles();

// For each length, the upper-cased first letters of the words that long (a bit
// each, 'A' to 'Z'): most names and every number are refused by it at once.
constexpr std::array<std::uint32_t, 11> buildStarts() {
    std::array<std::uint32_t, 11> starts{};
    for (std::string_view word : kWords) {
        if (word[0] >= 'A' && word[0] <= 'Z') starts[word.size()] |= 1u << (word[0] - 'A');
    }
    return starts;
}

constexpr std::array<std::uint32_t, 11> kStarts = buildStarts();

// The same for the last characters of the words (all of them letters).
constexpr std::array<std::uint32_t, 11> buildEnds() {
    std::array<std::uint32_t, 11> ends{};
    for (std::string_view word : kWords) {
        if (word.size() > 1) ends[word.size()] |= 1u << (word.back() - 'A');
    }
    return ends;
}

constexpr std::array<std::uint32_t, 11> kEnds = buildEnds();

}  // namespace

int vocabularyNumber(std::string_view word) {
    if (word.size() == 1) return kSingles[static_cast<unsigned char>(word[0])];
    if (word.empty() || word.size() > 10) return kNotInVocabulary;
    // Every word longer than one character starts with a letter.
    const char first = upperLetter(word[0]);
    const char last = upperLetter(word.back());
    if (first < 'A' || first > 'Z' || ((kStarts[word.size()] >> (first - 'A')) & 1) == 0 ||
        last < 'A' || last > 'Z' || ((kEnds[word.size()] >> (last - 'A')) & 1) == 0) {
        return kNotInVocabulary;
    }
    const int number = kSlotTable.number[kSlotTable.hash(word)];
    if (number == kNotInVocabulary) return kNotInVocabulary;
    return sameText(word, kWords[static_cast<std::size_t>(number)]) ? number : kNotInVocabulary;
}

}  // namespace pelorin
