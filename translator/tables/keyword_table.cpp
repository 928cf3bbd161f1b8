#include "translator/tables/keyword_table.h"

namespace pelorin {

namespace {

// A function object rather than a function, so that the lookups inline it.
constexpr auto wordOf = [](const Text& word) -> const Text& { return word; };

std::size_t upperByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') ? byte - 'a' + 'A' : byte;
}

}  // namespace

void KeywordTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    words.clear();
    index_.clear();
    lengths_.reset();
    firstLetters_.reset();
    lengthsCovered_ = 0;
}

void KeywordTable::add(std::string_view word) {
    if (!contains(word)) words.push_back(shortText(word));
}

bool KeywordTable::contains(std::string_view word) const {
    // Stored words are cut to 255 characters, so the word looked for is too.
    word = word.substr(0, kMaxTextLength);
    if (lengthsCovered_ > words.size()) {
        lengths_.reset();
        firstLetters_.reset();
        lengthsCovered_ = 0;
    }
    for (; lengthsCovered_ < words.size(); ++lengthsCovered_) {
        const Text& stored = words[lengthsCovered_];
        lengths_.set(stored.size());
        if (!stored.empty()) firstLetters_.set(upperByte(stored[0]));
    }
    if (!lengths_.test(word.size())) return false;
    if (!word.empty() && !firstLetters_.test(upperByte(word[0]))) return false;
    return firstNamed(words, index_, word, wordOf) != PositionIndex::kNone;
}

void KeywordTable::appendAll(const KeywordTable& source, KeywordTable& target) {
    // A copy first: source and target may be the same table.
    const std::vector<Text> copy = source.words;
    target.words.insert(target.words.end(), copy.begin(), copy.end());
}

}  // namespace pelorin
