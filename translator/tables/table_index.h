#pragma once
// The index behind the long tables (the labels of a long program, the names of
// a generated one): an open-addressing hash set of entry positions, keyed by
// the upper-cased name, so that a lookup under sameText does not walk the whole
// table. It holds positions and hash bits only, 16 bytes an entry at most; the names stay
// in the table. Each table brings it up to date, on lookup, with the entries
// added since.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "translator/frontend/text.h"

namespace pelorin {

// Below this many entries a lookup walks the table: cheaper than hashing.
inline constexpr std::size_t kIndexedFrom = 16;

// sameText, with the cheap length test first: most stored names differ in length.
inline bool sameName(std::string_view stored, std::string_view wanted) {
    return stored.size() == wanted.size() && sameText(stored, wanted);
}

// A hash under which names that sameText finds alike are alike: each byte
// with its case bit cleared (which is what upper-casing a-z does, and leaves
// every name its own but for a few signs), eight bytes at a time.
inline std::uint64_t nameHash(std::string_view name) {
    constexpr std::uint64_t prime = 1099511628211ULL;
    constexpr std::uint64_t noCaseBits = 0xDFDFDFDFDFDFDFDFULL;
    std::uint64_t hash = 14695981039346656037ULL ^ name.size();
    const char* bytes = name.data();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ (word & noCaseBits)) * prime;
        hash ^= hash >> 29;
    }
    for (; i < name.size(); ++i) {
        hash = (hash ^ (static_cast<unsigned char>(bytes[i]) & 0xDFU)) * prime;
    }
    // The probe starts from the low bits and the tag takes the high ones: both see every byte.
    return hash ^ (hash >> 32);
}

class PositionIndex {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void clear() {
        slots_.clear();
        used_ = 0;
        indexed = 0;
    }

    // The first position whose key `matches`, among those whose key hashed to `hash`.
    template <typename Matches>
    std::size_t find(std::uint64_t hash, Matches matches) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        const std::uint64_t tag = tagOf(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t held = slots_[slot];
            if (held == 0) return kNone;
            const std::size_t position = (held & kPositionBits) - 1;
            if ((held & ~kPositionBits) == tag && matches(position)) return position;
        }
    }

    // Adds a position; `hashAt` gives the hash of any indexed position, for growing.
    template <typename HashAt>
    void insert(std::size_t position, std::uint64_t hash, HashAt hashAt) {
        if ((used_ + 1) * 2 > slots_.size()) grow(hashAt);
        place(tagOf(hash) | (static_cast<std::uint64_t>(position) + 1), hash);
        ++used_;
    }

    // Entries of the table covered so far.
    std::size_t indexed = 0;

  private:
    // A slot holds position + 1 in its low half and the high half of the key's
    // hash in its high half, so that a probe rarely has to look at the table.
    static constexpr std::uint64_t kPositionBits = 0xFFFFFFFFULL;
    static std::uint64_t tagOf(std::uint64_t hash) { return hash & ~kPositionBits; }

    void place(std::uint64_t held, std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = held;
    }

    template <typename HashAt>
    void grow(HashAt hashAt) {
        std::vector<std::uint64_t> old(slots_.size() < 32 ? 64 : slots_.size() * 2, 0);
        old.swap(slots_);
        for (std::uint64_t held : old) {
            if (held != 0) place(held, hashAt((held & kPositionBits) - 1));
        }
    }

    std::vector<std::uint64_t> slots_;  // 0 empty
    std::size_t used_ = 0;
};

// Indexes the entries added since the last call: the first position of each key.
// hashAt(position) hashes an entry's key; sameKey(a, b) compares two entries'.
template <typename HashAt, typename SameKey>
void catchUp(PositionIndex& index, std::size_t entries, HashAt hashAt, SameKey sameKey) {
    if (index.indexed > entries) index.clear();
    for (; index.indexed < entries; ++index.indexed) {
        const std::size_t position = index.indexed;
        const std::uint64_t hash = hashAt(position);
        if (index.find(hash, [&](std::size_t held) { return sameKey(held, position); }) ==
            PositionIndex::kNone) {
            index.insert(position, hash, hashAt);
        }
    }
}

// The first position of an entry named `wanted`, or kNone.
template <typename Entries, typename NameOf>
std::size_t firstNamed(const Entries& entries, PositionIndex& index, std::string_view wanted,
                       NameOf nameOf) {
    if (entries.size() < kIndexedFrom) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (sameName(nameOf(entries[i]), wanted)) return i;
        }
        return PositionIndex::kNone;
    }
    catchUp(
        index, entries.size(), [&](std::size_t at) { return nameHash(nameOf(entries[at])); },
        [&](std::size_t a, std::size_t b) {
            return sameName(nameOf(entries[a]), nameOf(entries[b]));
        });
    return index.find(nameHash(wanted),
                      [&](std::size_t at) { return sameName(nameOf(entries[at]), wanted); });
}

}  // namespace pelorin
