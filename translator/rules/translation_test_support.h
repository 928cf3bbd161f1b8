#pragma once
// Helpers for the rules' tests: translate a small program in memory and pick
// out the part a case is about, the Main body or the error that stopped it.

#include <string>
#include <string_view>

#include "translator/frontend/translate_text.h"

namespace pelorin::testing {

// "P:", the text, and the end marker on a line of its own.
inline TranslationResult translateProgram(std::string_view text) {
    return translateText("P:\r\n" + std::string(text) + "\r\n#");
}

// What the program's statements became: the lines between the Main head and
// its END line (empty when the translation failed).
inline std::string mainBody(const TranslationResult& result) {
    const std::string head = "P: SUBR;    -- Main\r\n";
    const auto from = result.output.find(head);
    const auto to = result.output.rfind("END;  -- Main");
    if (from == std::string::npos || to == std::string::npos || to < from + head.size()) return {};
    return result.output.substr(from + head.size(), to - from - head.size());
}

inline constexpr std::string_view kPositionLine = "\n-- Posizione Nel Testo --\n";
inline constexpr std::string_view kErrorMarker = "  <--  (* ERRORE *) -->  ";

// The message of the error report (a scanner stop has no position lines).
inline std::string reportedMessage(const TranslationResult& result) {
    const std::string& report = result.report;
    const auto position = report.find(kPositionLine);
    if (position == std::string::npos) {
        const auto first = report.find_first_not_of('\n');
        const auto last = report.find_last_not_of('\n');
        return first == std::string::npos ? std::string() : report.substr(first, last - first + 1);
    }
    const auto lineStart = report.rfind('\n', position - 1);
    const auto from = lineStart == std::string::npos ? 0 : lineStart + 1;
    return report.substr(from, position - from);
}

// The source text from the error position on, as the report's excerpt shows it.
inline std::string textAtError(const TranslationResult& result) {
    const auto marker = result.report.find(kErrorMarker, result.report.find(kPositionLine));
    if (marker == std::string::npos) return {};
    std::string after = result.report.substr(marker + kErrorMarker.size());
    if (!after.empty() && after.back() == '\n') after.pop_back();
    return after;
}

}  // namespace pelorin::testing
