#pragma once
// The words of a KeywordTable, in the order added, packed one after another
// in one text: a long program's tens of thousands of labels cost their
// characters and four bytes each, not a string each.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

class WordList {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const WordList* list, std::size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        const WordList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t at) const {
        const std::size_t from = at == 0 ? 0 : ends_[at - 1];
        return std::string_view(characters_).substr(from, ends_[at] - from);
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void push_back(std::string_view word) {
        characters_.append(word);
        ends_.push_back(static_cast<std::uint32_t>(characters_.size()));
    }
    void clear() {
        characters_.clear();
        ends_.clear();
    }

    friend bool operator==(const WordList& list, const std::vector<std::string>& words) {
        if (list.size() != words.size()) return false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (list[i] != words[i]) return false;
        }
        return true;
    }

  private:
    std::string characters_;
    std::vector<std::uint32_t> ends_;  // where each word ends in characters_
};

}  // namespace pelorin
