#include "translator/tables/keyword_table.h"

#include <algorithm>

namespace pelorin {

void KeywordTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    words.clear();
}

void KeywordTable::add(std::string_view word) {
    if (!contains(word)) words.push_back(shortText(word));
}

bool KeywordTable::contains(std::string_view word) const {
    // Stored words are cut to 255 characters, so the word looked for is too.
    const Text wanted = shortText(word);
    return std::any_of(words.begin(), words.end(),
                       [&](const Text& stored) { return sameText(stored, wanted); });
}

void KeywordTable::appendAll(const KeywordTable& source, KeywordTable& target) {
    // A copy first: source and target may be the same table.
    const std::vector<Text> copy = source.words;
    target.words.insert(target.words.end(), copy.begin(), copy.end());
}

}  // namespace pelorin
