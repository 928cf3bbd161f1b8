#include "translator/tables/variable_table.h"

namespace pelorin {

namespace {

// A function object rather than a function, so that the lookups inline it.
constexpr auto nameOf = [](const VariableEntry& entry) -> const Text& { return entry.name; };

const VariableEntry* firstEntry(const VariableTable& table, std::string_view name) {
    const std::size_t at =
        firstNamed(table.entries, table.index_, name.substr(0, kMaxTextLength), nameOf);
    return at != PositionIndex::kNone ? &table.entries[at] : nullptr;
}

}  // namespace

void VariableTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    entries.clear();
    index_.clear();
    cursor = 0;
}

void VariableTable::add(std::string_view name, bool defined, TypeCode type) {
    entries.push_back({shortText(name), defined, type});
}

bool VariableTable::contains(std::string_view name) const {
    return firstEntry(*this, name) != nullptr;
}

TypeCode VariableTable::typeOf(std::string_view name) const {
    const VariableEntry* entry = firstEntry(*this, name);
    return entry != nullptr ? entry->type : TypeCode::untyped;
}

bool VariableTable::lookup(std::string_view name, bool& defined, TypeCode& type) const {
    const VariableEntry* entry = firstEntry(*this, name);
    if (entry == nullptr) return false;
    defined = entry->defined;
    type = entry->type;
    return true;
}

bool VariableTable::next(Text& name, bool& defined, TypeCode& type) {
    if (cursor >= entries.size()) return false;
    const VariableEntry& entry = entries[cursor++];
    name = entry.name;
    defined = entry.defined;
    type = entry.type;
    return true;
}

}  // namespace pelorin
