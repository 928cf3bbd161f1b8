#pragma once
// A titled, ordered list of words, compared with sameText.

#include <bitset>
#include <cstddef>
#include <vector>

#include "translator/frontend/text.h"
#include "translator/tables/table_index.h"

namespace pelorin {

struct KeywordTable {
    Text title;
    std::vector<Text> words;  // in the order added

    void init(std::string_view newTitle);
    void add(std::string_view word);  // unless an equal word is there
    bool contains(std::string_view word) const;
    bool isEmpty() const { return words.empty(); }
    static void appendAll(const KeywordTable& source, KeywordTable& target);  // duplicates too

    // Finds entries by name in long tables (table_index.h).
    mutable PositionIndex index_;
    // The lengths of the words, so that most symbols are refused without a
    // comparison: the rules look every symbol up in several small tables.
    mutable std::bitset<kMaxTextLength + 1> lengths_;
    mutable std::bitset<256> firstLetters_;  // upper-cased, as sameText compares
    mutable std::size_t lengthsCovered_ = 0;
};

}  // namespace pelorin
