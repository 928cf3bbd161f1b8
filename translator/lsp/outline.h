#pragma once
// The source as the last translation read it, placed in the editor's text: the
// names the translator met (source_marks.h) and the declarations its tables
// hold, and from them the program, its subroutines with their parameters and
// the labels, with where each begins and ends. Nothing is read from the text
// itself: a name in a comment, after the end marker or past the error that
// stopped the translation is in no place.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "translator/frontend/text.h"
#include "translator/lsp/editor_translation.h"
#include "translator/tables/source_marks.h"

namespace pelorin::lsp {

struct Place {
    std::size_t start = 0;  // offsets into the code page 437 text
    std::size_t end = 0;
    Text text;
    MarkKind kind = MarkKind::name;  // a declaration is a name too
};

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct LabelDefinition {
    Place name;
    std::size_t owner = 0;  // 0 the main program, n the subroutine n - 1
};

struct Subroutine {
    Place name;
    Range whole;  // SUBR to ENDSUBR (or to where the translation stopped)
    std::vector<Place> parameters;
};

struct Outline {
    std::vector<Place> places;  // every name met and declared, by start
    std::optional<Place> program;
    Range whole;
    std::vector<Subroutine> subroutines;
    std::vector<LabelDefinition> labels;
    std::vector<Place> declarations;  // the variable table's, in its order
    std::vector<Place> definitions;   // the subroutine table's, in its order

    // `textSize`: the length of the text the snapshot was translated from.
    static Outline of(const TranslationSnapshot& snapshot, std::size_t textSize);

    // The place covering the offset (or ending right at it), or null.
    const Place* placeAt(std::size_t offset) const;

    // The first of that name (under sameText), or null.
    const Place* subroutineNamed(std::string_view name) const;
    const Place* labelNamed(std::string_view name) const;
    const Place* declarationOf(std::string_view name) const;
};

}  // namespace pelorin::lsp
