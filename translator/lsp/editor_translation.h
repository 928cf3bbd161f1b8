#pragma once
// One translation of the editor's text by the project's own translator, and
// what the server keeps of it: the findings, how far it got, the tables, and
// where in the text the translation met each name (source_marks.h).
//
// Each translation runs in a child process of its own, with a time and a
// memory limit: whatever becomes of it (an error, too deep a recursion, no
// memory, no end, a crash) ends that translation only, and every one starts
// from fresh tables.

#include <cstddef>
#include <string>
#include <vector>

#include "translator/frontend/findings.h"
#include "translator/frontend/text.h"
#include "translator/tables/name_count_table.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/variable_table.h"

namespace pelorin::lsp {

struct TranslationLimits {
    int timeLimitMs = 5000;
    std::size_t memoryLimitMb = 1024;  // 0: none
};

struct TranslationSnapshot {
    int exitCode = 0;
    std::size_t reach = 0;  // how far into the source the translation read
    std::vector<Finding> findings;
    // For each finding, where the symbol it is about ends: the one the
    // translator's scanner reads at its offset (at `reach` for a run-time
    // error); where it starts when none starts there.
    std::vector<std::size_t> findingEnds;
    std::vector<VariableEntry> variables;
    std::vector<NameCountEntry> subroutines;
    std::vector<Text> labels;
    std::vector<SourceMark> marks;

    bool completed() const { return exitCode == 0; }
};

// In this process (the translator's global state is used and left behind).
TranslationSnapshot translateHere(const std::string& cp437, const Text& sourceName);

// In a child process, within the limits.
TranslationSnapshot translateIsolated(const std::string& cp437, const Text& sourceName,
                                      const TranslationLimits& limits);

}  // namespace pelorin::lsp
