#pragma once
// Runs a whole translation of a source text in memory: what the rules' tests and
// the fuzz target use instead of the command line.

#include <string>
#include <string_view>
#include <vector>

#include "translator/frontend/findings.h"
#include "translator/frontend/text.h"

namespace pelorin {

struct TranslationResult {
    int exitCode = 0;            // 0, or the code the run ended with
    std::string output;          // the output list as writeToFile writes it (line breaks as CR LF)
    std::string report;          // everything written to the report stream
    std::string findings;        // what standard error would show (findings.h), one line each
    std::vector<Finding> found;  // the same findings, as they were noted
    std::size_t reach = 0;       // how far into the source the scanner got
};

// buildTables, the source as the scanner's text, the one-blank output list,
// r_prog; any stop is caught and its exit code returned. The global tables are
// left as the translation left them, to be read afterwards.
TranslationResult translateText(std::string_view source, const Text& sourceName = "test.src");

}  // namespace pelorin
