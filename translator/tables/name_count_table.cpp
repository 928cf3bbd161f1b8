#include "translator/tables/name_count_table.h"

namespace pelorin {

void NameCountTable::init(std::string_view newTitle) {
    title = shortText(newTitle);
    entries.clear();
}

void NameCountTable::add(std::string_view name, std::int16_t count) {
    if (!containsPair(name, count)) entries.push_back({shortText(name), count});
}

bool NameCountTable::containsPair(std::string_view name, std::int16_t count) const {
    const Text wanted = shortText(name);
    for (const NameCountEntry& entry : entries) {
        if (entry.paramCount == count && sameText(entry.name, wanted)) return true;
    }
    return false;
}

bool NameCountTable::findCount(std::string_view name, std::int16_t& count) const {
    const Text wanted = shortText(name);
    for (const NameCountEntry& entry : entries) {
        if (sameText(entry.name, wanted)) {
            count = entry.paramCount;
            return true;
        }
    }
    return false;
}

}  // namespace pelorin
