#pragma once
// A titled, ordered list of words, compared with sameText.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "translator/frontend/text.h"
#include "translator/frontend/vocabulary.h"
#include "translator/tables/table_index.h"
#include "translator/tables/word_list.h"

namespace pelorin {

// "L" and digits, in any case: the form of the labels that newLabel makes.
inline bool hasGeneratedLabelForm(std::string_view word) {
    if (word.size() < 2 || upperLetter(word[0]) != 'L') return false;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
    }
    return true;
}

struct KeywordTable {
    Text title;
    WordList words;  // in the order added

    void init(std::string_view newTitle);
    void add(std::string_view word);  // unless an equal word is there
    bool contains(std::string_view word) const;
    // The same for a word whose vocabulary number (vocabulary.h) is known.
    bool contains(std::string_view word, int vocabularyNumber) const {
        if (covered_ != words.size()) catchUpCaches();
        // A word of the vocabulary can only equal a word of the vocabulary.
        if (vocabularyNumber >= 0) return (vocabulary_ >> vocabularyNumber) & 1;
        return otherWords_ && containsOtherWord(word.substr(0, kMaxTextLength));
    }
    bool isEmpty() const { return words.empty(); }
    static void appendAll(const KeywordTable& source, KeywordTable& target);  // duplicates too

  private:
    // Brings the look-up caches up to the words added since (also those put
    // into `words` directly).
    void catchUpCaches() const;
    bool containsOtherWord(std::string_view word) const;

    // The words of the language's vocabulary (vocabulary.h) among the words, a
    // bit each: the rules look every symbol up in several small tables.
    mutable std::uint64_t vocabulary_ = 0;
    // Whether any word lies outside the vocabulary (labels, names).
    mutable bool otherWords_ = false;
    mutable std::size_t covered_ = 0;
    // For the other words: their lengths and upper-cased first letters, so that
    // most symbols are refused without a comparison, and the indexes that find
    // entries by name in long tables (table_index.h): one for the words of the
    // generated labels' form, one for the rest, so that looking up a
    // programmer's label never indexes the many generated ones.
    mutable std::bitset<kMaxTextLength + 1> lengths_;
    mutable std::bitset<256> firstLetters_;
    mutable PositionIndex labelFormIndex_;
    mutable PositionIndex index_;
};

}  // namespace pelorin
