#pragma once
// Names with a parameter or argument count: subroutines defined, calls made,
// built-in functions.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "translator/frontend/text.h"
#include "translator/tables/table_index.h"

namespace pelorin {

struct NameCountEntry {
    Text name;
    std::int16_t paramCount = 0;
    std::size_t position = 0;  // where in the source the pair was first met
};

struct NameCountTable {
    Text title;
    std::vector<NameCountEntry> entries;  // in the order added

    void init(std::string_view newTitle);
    // Unless this exact pair is there; `position` is where the source names it.
    void add(std::string_view name, std::int16_t count, std::size_t position = 0);
    bool containsPair(std::string_view name, std::int16_t count) const;
    bool findCount(std::string_view name, std::int16_t& count) const;  // the first entry answers
    bool isEmpty() const { return entries.empty(); }

    // Find entries by name, and by name and count, in long tables (table_index.h).
    mutable PositionIndex index_;
    mutable PositionIndex pairIndex_;
};

}  // namespace pelorin
