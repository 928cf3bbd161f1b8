#include "translator/tables/variable_table.h"

namespace pelorin {

namespace {

// A function object rather than a function, so that the lookups inline it.
constexpr auto nameOf = [](const VariableEntry& entry) -> const Text& { return entry.name; };

}  // namespace

// The rules ask about the same name several times in a row (known? of which
// type?): the entry found last answers first. Entries are only ever added, so
// it stays the first of its name.
const VariableEntry* VariableTable::firstEntry(std::string_view name) const {
    name = name.substr(0, kMaxTextLength);
    if (lastFound_ < entries.size() && sameName(entries[lastFound_].name, name)) {
        return &entries[lastFound_];
    }
    const std::size_t at = firstNamed(entries, index_, name, nameOf);
    if (at == PositionIndex::kNone) return nullptr;
    lastFound_ = at;
    return &entries[at];
}

namespace {}  // namespace

void VariableTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    entries.clear();
    index_.clear();
    lastFound_ = PositionIndex::kNone;
    cursor = 0;
}

void VariableTable::add(std::string_view name, bool defined, TypeCode type, std::size_t position) {
    entries.push_back({shortText(name), defined, type, position});
}

bool VariableTable::contains(std::string_view name) const {
    return firstEntry(name) != nullptr;
}

TypeCode VariableTable::typeOf(std::string_view name) const {
    const VariableEntry* entry = firstEntry(name);
    return entry != nullptr ? entry->type : TypeCode::untyped;
}

bool VariableTable::lookup(std::string_view name, bool& defined, TypeCode& type) const {
    const VariableEntry* entry = firstEntry(name);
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
