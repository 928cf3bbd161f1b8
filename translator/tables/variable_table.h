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
    // Where the source declares the name: its declaration, or its first use
    // where a use declares it (the first character of the name).
    std::size_t position = 0;
};

struct VariableTable {
    Text title;
    std::vector<VariableEntry> entries;  // in the order added
    std::size_t cursor = 0;              // iteration position of next()

    void init(std::string_view newTitle);
    // No test for duplicates; `position` is where the source declares the name.
    void add(std::string_view name, bool defined, TypeCode type, std::size_t position = 0);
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
