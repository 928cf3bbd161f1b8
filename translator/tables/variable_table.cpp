#include "translator/tables/variable_table.h"

namespace pelorin {

namespace {

const VariableEntry* firstEntry(const std::vector<VariableEntry>& entries, std::string_view name) {
    const Text wanted = shortText(name);
    for (const VariableEntry& entry : entries) {
        if (sameText(entry.name, wanted)) return &entry;
    }
    return nullptr;
}

}  // namespace

void VariableTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    entries.clear();
    cursor = 0;
}

void VariableTable::add(std::string_view name, bool defined, TypeCode type) {
    entries.push_back({shortText(name), defined, type});
}

bool VariableTable::contains(std::string_view name) const {
    return firstEntry(entries, name) != nullptr;
}

TypeCode VariableTable::typeOf(std::string_view name) const {
    const VariableEntry* entry = firstEntry(entries, name);
    return entry != nullptr ? entry->type : TypeCode::untyped;
}

bool VariableTable::lookup(std::string_view name, bool& defined, TypeCode& type) const {
    const VariableEntry* entry = firstEntry(entries, name);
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
