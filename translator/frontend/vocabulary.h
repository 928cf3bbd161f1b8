#pragma once
// The words of the language: every keyword, operator and built-in name that
// the fixed tables hold. Each has a small number, so that a table can answer
// for them from one bit instead of comparing texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translator/frontend/text.h"

namespace pelorin {

inline constexpr std::size_t kVocabularySize = 45;
inline constexpr int kNotInVocabulary = -1;

namespace detail {

inline constexpr std::array<std::string_view, kVocabularySize> kWords = {
    "GRASP",   "RELEASE",  "MOVETO",     "GOTO",   "DELAY",   "SETPORT",   "LINEAR", "SPEED",
    "DMOVETO", "WAITPORT", "!",          "IF",     "FOR",     "THEN",      "ELSE",   "ENDIF",
    "TO",      "STEP",     "ENDFOR",     "SUBR",   "ENDSUBR", "PARAMETER", "CONST",  "VAR",
    "END",     "PT",       "PORTSTATUS", "FROMPT", ">",       "<",         "=",      "F",
    "SIN",     "ASIN",     "COS",        "ACOS",   "TAN",     "ATAN",      "LN",     "ALN",
    "-",       "+",        "*",          "^",      "/"};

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

inline constexpr std::array<std::int8_t, 256> kSingles = buildSingles();

// For each length, the upper-cased first letters of the words that long (a bit
// each, 'A' to 'Z'): most names and every number are refused by it at once.
constexpr std::array<std::uint32_t, 11> buildStarts() {
    std::array<std::uint32_t, 11> starts{};
    for (std::string_view word : kWords) {
        if (word[0] >= 'A' && word[0] <= 'Z') starts[word.size()] |= 1u << (word[0] - 'A');
    }
    return starts;
}

inline constexpr std::array<std::uint32_t, 11> kStarts = buildStarts();

// The same for the last characters of the words (all of them letters).
constexpr std::array<std::uint32_t, 11> buildEnds() {
    std::array<std::uint32_t, 11> ends{};
    for (std::string_view word : kWords) {
        if (word.size() > 1) ends[word.size()] |= 1u << (word.back() - 'A');
    }
    return ends;
}

inline constexpr std::array<std::uint32_t, 11> kEnds = buildEnds();

// The number of a word that passed the tests of vocabularyNumber.
int lookUpWord(std::string_view word);

}  // namespace detail

// The number of a word of the vocabulary, given in upper case (for the case
// labels of a switch over symbolNumber).
consteval int wordNumber(std::string_view upperWord) {
    for (std::size_t i = 0; i < detail::kWords.size(); ++i) {
        if (detail::kWords[i] == upperWord) return static_cast<int>(i);
    }
    throw "not a word of the vocabulary";
}

// The number of the word (compared as sameText does), or kNotInVocabulary.
// Most symbols are refused by their length and their first and last letters.
inline int vocabularyNumber(std::string_view word) {
    if (word.size() == 1) return detail::kSingles[static_cast<unsigned char>(word[0])];
    if (word.empty() || word.size() > 10) return kNotInVocabulary;
    // Every word longer than one character starts and ends with a letter.
    const char first = upperLetter(word[0]);
    const char last = upperLetter(word.back());
    if (first < 'A' || first > 'Z' || ((detail::kStarts[word.size()] >> (first - 'A')) & 1) == 0 ||
        last < 'A' || last > 'Z' || ((detail::kEnds[word.size()] >> (last - 'A')) & 1) == 0) {
        return kNotInVocabulary;
    }
    return detail::lookUpWord(word);
}

}  // namespace pelorin
