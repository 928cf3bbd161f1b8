#pragma once
// The words of the language: every keyword, operator and built-in name that
// the fixed tables hold. Each has a small number, so that a table can answer
// for them from one bit instead of comparing texts.

#include <cstddef>
#include <string_view>

namespace pelorin {

inline constexpr std::size_t kVocabularySize = 45;
inline constexpr int kNotInVocabulary = -1;

// The number of the word (compared as sameText does), or kNotInVocabulary.
int vocabularyNumber(std::string_view word);

}  // namespace pelorin
