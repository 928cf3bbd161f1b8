#include "translator/tables/keyword_table.h"

namespace pelorin {

namespace {

// A function object rather than a function, so that the lookups inline it.
constexpr auto wordOf = [](const Text& word) -> const Text& { return word; };

}  // namespace

void KeywordTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    words.clear();
    index_.clear();
}

void KeywordTable::add(std::string_view word) {
    if (!contains(word)) words.push_back(shortText(word));
}

bool KeywordTable::contains(std::string_view word) const {
    // Stored words are cut to 255 characters, so the word looked for is too.
    return firstNamed(words, index_, word.substr(0, kMaxTextLength), wordOf) !=
           PositionIndex::kNone;
}

void KeywordTable::appendAll(const KeywordTable& source, KeywordTable& target) {
    // A copy first: source and target may be the same table.
    const std::vector<Text> copy = source.words;
    target.words.insert(target.words.end(), copy.begin(), copy.end());
}

}  // namespace pelorin
