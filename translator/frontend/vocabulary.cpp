#include "translator/frontend/vocabulary.h"

#include <array>
#include <cstdint>

#include "translator/frontend/text.h"

namespace pelorin {
namespace {

using detail::kWords;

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

// The factors were found by trying them in turn; a change of the vocabulary
// that makes two words share a slot stops the build here.
constexpr SlotHash kSlotHash{3, 24, 5};

constexpr SlotTable buildSlots() {
    SlotTable table;
    table.hash = kSlotHash;
    for (auto& slot : table.number) slot = kNotInVocabulary;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        auto& slot = table.number[table.hash(kWords[i])];
        if (slot != kNotInVocabulary) return {};
        slot = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr SlotTable kSlotTable = buildSlots();
static_assert(kSlotTable.hash.lengthFactor != 0, "two words of the vocabulary share a slot");

}  // namespace

namespace detail {

int lookUpWord(std::string_view word) {
    const int number = kSlotTable.number[kSlotTable.hash(word)];
    if (number == kNotInVocabulary) return kNotInVocabulary;
    return sameText(word, kWords[static_cast<std::size_t>(number)]) ? number : kNotInVocabulary;
}

}  // namespace detail
}  // namespace pelorin
