#pragma once
// A run of characters that grows at its end: the storage of CharList's pieces.
// Unlike std::string it copies the short texts the rules append (most are a
// few characters) without a call, and it never fills with NULs what it is
// about to overwrite. Like it, a short run lives inside the object: the many
// small lists of a translation cost no allocation.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace pelorin {

class CharRun {
  public:
    CharRun() = default;
    CharRun(CharRun&& other) noexcept { take(other); }
    CharRun& operator=(CharRun&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    CharRun(const CharRun& other) { append(other.view()); }
    CharRun& operator=(const CharRun& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    ~CharRun() = default;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return std::string_view(data_, size_); }

    void clear() { size_ = 0; }
    void reserve(std::size_t wanted) {
        if (wanted > capacity_) reallocate(wanted);
    }
    void append(std::string_view text) {
        const std::size_t length = text.size();
        if (size_ + length > capacity_) grow(size_ + length);
        char* to = data_ + size_;
        if (length <= kShort) {
            for (std::size_t i = 0; i < length; ++i) to[i] = text[i];
        } else {
            std::memcpy(to, text.data(), length);
        }
        size_ += length;
    }
    void assign(std::string_view text) {
        clear();
        append(text);
    }
    void insert(std::size_t at, std::string_view text) {
        if (size_ + text.size() > capacity_) grow(size_ + text.size());
        std::memmove(data_ + at + text.size(), data_ + at, size_ - at);
        if (!text.empty()) std::memcpy(data_ + at, text.data(), text.size());
        size_ += text.size();
    }

  private:
    static constexpr std::size_t kShort = 16;
    static constexpr std::size_t kInside = 24;

    void grow(std::size_t needed) {
        const std::size_t doubled = capacity_ * 2;
        reallocate(doubled < needed ? needed : doubled);
    }
    void reallocate(std::size_t wanted) {
        std::unique_ptr<char[]> bigger(new char[wanted]);
        if (size_ != 0) std::memcpy(bigger.get(), data_, size_);
        heap_ = std::move(bigger);
        data_ = heap_.get();
        capacity_ = wanted;
    }
    void take(CharRun& other) {
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            data_ = heap_.get();
            capacity_ = other.capacity_;
        } else {
            heap_.reset();
            data_ = inside_;
            capacity_ = kInside;
            std::memcpy(inside_, other.inside_, other.size_);
        }
        size_ = other.size_;
        other.data_ = other.inside_;
        other.size_ = 0;
        other.capacity_ = kInside;
    }

    char* data_ = inside_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInside;
    std::unique_ptr<char[]> heap_;
    char inside_[kInside];
};

}  // namespace pelorin
