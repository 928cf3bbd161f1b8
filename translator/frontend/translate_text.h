#pragma once
// Runs a whole translation of a source text in memory: what the rules' tests and
// the fuzz target use instead of the command line.

#include <string>
#include <string_view>

#include "translator/frontend/text.h"

namespace pelorin {

struct TranslationResult {
    int exitCode = 0;      // 0, or the code the run ended with
    std::string output;    // the output list as writeToFile writes it (line breaks as CR LF)
    std::string report;    // everything written to the report stream
    std::string findings;  // what standard error would show (findings.h), one line each
};

// buildTables, the source as the scanner's text, the one-blank output list,
// r_prog; any stop is caught and its exit code returned.
TranslationResult translateText(std::string_view source, const Text& sourceName = "test.src");

}  // namespace pelorin
