#pragma once
// The shape of a source text as the editor shows it: its symbols read the way
// the translator's scanner reads them (comments skipped, up to the end
// marker), and from them the program, its subroutines, their parameters and
// the labels, with where each begins and ends. Kinds and types come from the
// translator's tables; this only says where things are.

#include <cstddef>
#include <string>
#include <vector>

#include "translator/frontend/text.h"

namespace pelorin::lsp {

struct Symbol {
    std::size_t start = 0;  // offsets into the code page 437 text
    std::size_t end = 0;
    Text text;
};

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

struct LabelDefinition {
    Symbol name;
    std::size_t owner = 0;  // 0 the main program, n the subroutine n - 1
};

struct Subroutine {
    Symbol name;
    Range whole;  // SUBR to ENDSUBR (or the end of the text)
    std::vector<Symbol> parameters;
};

struct Outline {
    std::vector<Symbol> symbols;  // every symbol, in order
    bool hasProgram = false;
    Symbol program;
    Range whole;
    std::vector<Subroutine> subroutines;
    std::vector<LabelDefinition> labels;

    static Outline of(const std::string& cp437);

    // The symbol covering the offset (or ending right at it), or null.
    const Symbol* symbolAt(std::size_t offset) const;
    // The symbol before this one (null for the first).
    const Symbol* before(const Symbol* symbol) const;

    const Subroutine* subroutineNamed(std::string_view name) const;
    const LabelDefinition* labelNamed(std::string_view name) const;
    // The first symbol of that name (under sameText) that is not a keyword.
    const Symbol* firstUseOf(std::string_view name) const;
};

}  // namespace pelorin::lsp
