#pragma once
// Every variable, constant and point name of the program with its type.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "translator/frontend/text.h"
#include "translator/tables/table_index.h"

namespace pelorin {

enum class TypeCode : std::int16_t { untyped = 0, real = 1, point = 2, constant = 3 };

struct VariableEntry {
    Text name;
    bool defined = false;
    TypeCode type = TypeCode::untyped;
};

struct VariableTable {
    Text title;
    std::vector<VariableEntry> entries;  // in the order added
    std::size_t cursor = 0;              // iteration position of next()

    void init(std::string_view newTitle);
    void add(std::string_view name, bool defined, TypeCode type);  // no test for duplicates
    bool contains(std::string_view name) const;
    TypeCode typeOf(std::string_view name) const;  // untyped when absent
    bool lookup(std::string_view name, bool& defined, TypeCode& type) const;
    bool isEmpty() const { return entries.empty(); }
    void rewind() { cursor = 0; }
    bool next(Text& name, bool& defined, TypeCode& type);

    // Finds entries by name in long tables (table_index.h).
    mutable PositionIndex index_;

  private:
    const VariableEntry* firstEntry(std::string_view name) const;
    mutable std::size_t lastFound_ = PositionIndex::kNone;
};

}  // namespace pelorin
