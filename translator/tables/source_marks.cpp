/*
 * Appends marks in the order they are noted; a value becomes a name mark only if it starts with a
 * letter.
 */
#include "translator/tables/source_marks.h"

#include "translator/frontend/scanner.h"

namespace pelorin {

SourceMarks sourceMarks;

void SourceMarks::record(MarkKind kind, std::size_t position, std::string_view name) {
    marks.push_back({position, shortText(name), kind});
}

void SourceMarks::recordValue(std::size_t position, std::string_view word) {
    if (!word.empty() && isLetter(word.front())) record(MarkKind::name, position, word);
}

}  // namespace pelorin
