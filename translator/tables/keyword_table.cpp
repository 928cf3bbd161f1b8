/*
 * Keeps a list of words and answers whether a word is in it, mostly without comparing texts.
 * Adding a word only extends the list; the next lookup brings the caches up to date from the
 * position they had reached. Vocabulary words are then answered by a bit, others by length, first
 * letter and finally a scan or an index. Lookups change these caches even on a const table, so
 * they must not run in several threads at once.
 */
#include "translator/tables/keyword_table.h"

namespace pelorin {

namespace {

// Goes through unsigned char because char may be signed: 0x8A would become -118 and, as a size_t,
// fall far outside the 256 bits of firstLetters_.
std::size_t upperByte(char c) {
    return static_cast<unsigned char>(upperLetter(c));
}

}  // namespace

void KeywordTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    words.clear();
    labelFormIndex_.clear();
    index_.clear();
    vocabulary_ = 0;
    otherWords_ = false;
    // Has to go back to 0 with the words. Otherwise a table of three words refilled with three
    // others would look up to date and answer from the old caches.
    covered_ = 0;
    lengths_.reset();
    firstLetters_.reset();
}

void KeywordTable::add(std::string_view word) {
    if (!contains(word)) words.push_back(shortText(word));
}

// Changes are noticed by the number of words alone: words may be appended directly, but one
// replaced in place would go unseen.
void KeywordTable::catchUpCaches() const {
    if (covered_ > words.size()) {
        vocabulary_ = 0;
        otherWords_ = false;
        covered_ = 0;
        labelFormIndex_.clear();
        index_.clear();
        lengths_.reset();
        firstLetters_.reset();
    }
    for (; covered_ < words.size(); ++covered_) {
        const std::string_view stored = words[covered_];
        const int number = vocabularyNumber(stored);
        if (number != kNotInVocabulary) {
            // The 1 must be 64 bits wide, as vocabulary numbers can exceed what an int shift
            // holds; they must stay below 64.
            vocabulary_ |= std::uint64_t{1} << number;
            continue;
        }
        otherWords_ = true;
        lengths_.set(stored.size());
        if (!stored.empty()) firstLetters_.set(upperByte(stored[0]));
    }
}

bool KeywordTable::contains(std::string_view word) const {
    // Stored words are cut to 255 characters, so the word looked for is too.
    word = word.substr(0, kMaxTextLength);
    return contains(word, vocabularyNumber(word));
}

// Expects caught-up caches and a word already cut to 255 characters, since test throws for a
// longer length.
bool KeywordTable::containsOtherWord(std::string_view word) const {
    if (!lengths_.test(word.size())) return false;
    if (!word.empty() && !firstLetters_.test(upperByte(word[0]))) return false;
    if (words.size() < kIndexedFrom) {
        for (std::string_view stored : words) {
            if (sameName(stored, word)) return true;
        }
        return false;
    }
    // Only a word of the same form can be equal; the vocabulary's words are
    // answered by their bits and never looked up here.
    const bool labelForm = hasGeneratedLabelForm(word);
    PositionIndex& index = labelForm ? labelFormIndex_ : index_;
    const auto hashAt = [this](std::size_t at) { return nameHash(words[at]); };
    if (index.indexed > words.size()) index.clear();
    for (; index.indexed < words.size(); ++index.indexed) {
        const std::size_t position = index.indexed;
        const std::string_view stored = words[position];
        // Skipped words still count as indexed here; the other index keeps its own count and picks
        // them up when it is next used.
        if (hasGeneratedLabelForm(stored) != labelForm) continue;
        if (vocabularyNumber(stored) != kNotInVocabulary) continue;
        const std::uint64_t hash = nameHash(stored);
        const auto same = [&](std::size_t held) { return sameName(words[held], stored); };
        if (index.find(hash, same) == PositionIndex::kNone) index.insert(position, hash, hashAt);
    }
    return index.find(nameHash(word), [&](std::size_t at) { return sameName(words[at], word); }) !=
           PositionIndex::kNone;
}

void KeywordTable::appendAll(const KeywordTable& source, KeywordTable& target) {
    // A copy first: source and target may be the same table.
    const WordList copy = source.words;
    for (std::string_view word : copy) target.words.push_back(word);
}

}  // namespace pelorin
