/*
 * Turns the flat list of marks and the tables of a snapshot into a structure that can be searched
 * by position or name. Outline::of walks the marks once in their given order, using the begin and
 * end marks to assign parameters and labels to a subroutine, then adds the table entries and sorts
 * the places. The lookups depend on that sorting and return pointers into the outline's own
 * vectors, which hold only while the outline exists unchanged.
 */
#include "translator/lsp/outline.h"

#include <algorithm>

namespace pelorin::lsp {
namespace {

// The end is one past the last character: a five-letter name at 10 covers 10 to 15.
Place placeOf(std::size_t start, const Text& text, MarkKind kind) {
    return {start, start + text.size(), text, kind};
}

const Place* firstNamed(const std::vector<Place>& places, std::string_view name) {
    for (const Place& place : places) {
        if (sameText(place.text, name)) return &place;
    }
    return nullptr;
}

}  // namespace

Outline Outline::of(const TranslationSnapshot& snapshot, std::size_t textSize) {
    Outline outline;
    outline.whole = {0, textSize};
    // A translation that stopped early has seen the text only up to reach, and the outline must
    // not extend past the text.
    const std::size_t stop = std::min(snapshot.reach, textSize);
    // The subroutine whose head or body the marks are in, as its number + 1.
    std::size_t open = 0;
    for (const SourceMark& mark : snapshot.marks) {
        const Place place = placeOf(mark.position, mark.name, mark.kind);
        switch (mark.kind) {
            case MarkKind::program:
                // The first program mark gives the name; later ones are still recorded as places.
                if (!outline.program) outline.program = place;
                break;
            case MarkKind::subroutineBegin:
                // The end is provisional: it stays at stop if no end mark follows, as when the
                // translation breaks off inside the subroutine.
                outline.subroutines.push_back({{}, {mark.position, stop}, {}});
                open = outline.subroutines.size();
                continue;  // a keyword, no name
            case MarkKind::subroutine:
                if (open > 0) outline.subroutines[open - 1].name = place;
                break;
            case MarkKind::parameter:
                if (open > 0) outline.subroutines[open - 1].parameters.push_back(place);
                break;
            case MarkKind::subroutineEnd:
                if (open > 0) outline.subroutines[open - 1].whole.end = place.end;
                open = 0;
                continue;
            case MarkKind::label:
                // Stores the subroutine's number + 1, or 0 for a label outside any subroutine.
                outline.labels.push_back({place, open});
                break;
            case MarkKind::call:
            case MarkKind::jump:
            case MarkKind::name:
                break;
        }
        outline.places.push_back(place);
    }
    for (const VariableEntry& entry : snapshot.variables) {
        outline.declarations.push_back(placeOf(entry.position, entry.name, MarkKind::name));
        outline.places.push_back(outline.declarations.back());
    }
    for (const NameCountEntry& entry : snapshot.subroutines) {
        outline.definitions.push_back(placeOf(entry.position, entry.name, MarkKind::subroutine));
    }
    // Stability matters: where a mark and a variable entry share a start, the mark was added first
    // and stays first, and placeAt returns that one.
    std::stable_sort(outline.places.begin(), outline.places.end(),
                     [](const Place& a, const Place& b) { return a.start < b.start; });
    return outline;
}

const Place* Outline::placeAt(std::size_t offset) const {
    // The last place that starts at or before the offset, and the ones of the
    // same start before it.
    auto after =
        std::upper_bound(places.begin(), places.end(), offset,
                         [](std::size_t at, const Place& place) { return at < place.start; });
    if (after == places.begin()) return nullptr;
    const std::size_t start = std::prev(after)->start;
    auto first =
        std::lower_bound(places.begin(), after, start,
                         [](const Place& place, std::size_t at) { return place.start < at; });
    // The end is included, so a cursor just behind a name still finds it: a place from 10 to 15
    // answers for offset 15 but not for 16. If another place starts at 15, that one is chosen
    // instead.
    return offset <= first->end ? &*first : nullptr;
}

const Place* Outline::subroutineNamed(std::string_view name) const {
    return firstNamed(definitions, name);
}

const Place* Outline::labelNamed(std::string_view name) const {
    // Searches the labels of all subroutines together; if a name occurs twice, the first mark
    // wins.
    for (const LabelDefinition& label : labels) {
        if (sameText(label.name.text, name)) return &label.name;
    }
    return nullptr;
}

const Place* Outline::declarationOf(std::string_view name) const {
    return firstNamed(declarations, name);
}

}  // namespace pelorin::lsp
