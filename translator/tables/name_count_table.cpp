/*
 * Keeps distinct pairs of name and count in the order added, and finds them by pair or by name
 * alone. Adding first asks for the pair, so a repeat leaves the earlier entry and its position.
 * Short tables are walked; from kIndexedFrom entries on, even the const lookups bring a mutable
 * index up to date before using it.
 */
#include "translator/tables/name_count_table.h"

namespace pelorin {

namespace {

// A function object rather than a function, so that the lookups inline it.
constexpr auto nameOf = [](const NameCountEntry& entry) -> const Text& { return entry.name; };

// The cast to 16 unsigned bits keeps a negative count from being sign-extended; the multiplication
// spreads the count into the high bits that the index uses as its tag.
std::uint64_t pairHash(std::string_view name, std::int16_t count) {
    return nameHash(name) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(count)) * 0x9E3779B97F4A7C15ULL);
}

}  // namespace

void NameCountTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    entries.clear();
    // catchUp notices only a table that shrank, so a refilled one would be searched through old
    // positions.
    index_.clear();
    pairIndex_.clear();
}

void NameCountTable::add(std::string_view name, std::int16_t count, std::size_t position) {
    if (!containsPair(name, count)) entries.push_back({shortText(name), count, position});
}

bool NameCountTable::containsPair(std::string_view name, std::int16_t count) const {
    const std::string_view wanted = name.substr(0, kMaxTextLength);
    const auto matches = [&](const NameCountEntry& entry) {
        return entry.paramCount == count && sameName(entry.name, wanted);
    };
    if (entries.size() < kIndexedFrom) {
        for (const NameCountEntry& entry : entries) {
            if (matches(entry)) return true;
        }
        return false;
    }
    catchUp(
        pairIndex_, entries.size(),
        [&](std::size_t at) { return pairHash(entries[at].name, entries[at].paramCount); },
        [&](std::size_t a, std::size_t b) {
            return entries[a].paramCount == entries[b].paramCount &&
                   sameName(entries[a].name, entries[b].name);
        });
    return pairIndex_.find(pairHash(wanted, count), [&](std::size_t at) {
        return matches(entries[at]);
    }) != PositionIndex::kNone;
}

bool NameCountTable::findCount(std::string_view name, std::int16_t& count) const {
    const std::size_t at = firstNamed(entries, index_, name.substr(0, kMaxTextLength), nameOf);
    if (at == PositionIndex::kNone) return false;
    count = entries[at].paramCount;
    return true;
}

}  // namespace pelorin
