#pragma once
// Tables of cases for the expression, condition, block and command rules: a
// program body and the Main body it becomes, or the message it stops with and
// how the source goes on from the error position.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "translator/frontend/translate_text.h"
#include "translator/rules/rules_test_support.h"

namespace pelorin::testing {

inline TranslationResult translateProgram(std::string_view body) {
    return translateText(program(body));
}

inline std::string mainBody(const TranslationResult& result) {
    return mainBody(result.output);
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

struct BodyCase {
    const char* source;  // a program body
    const char* body;    // the Main body it becomes
};

inline void expectBodies(std::initializer_list<BodyCase> cases) {
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = translateProgram(c.source);
        ASSERT_EQ(result.exitCode, 0) << result.report;
        EXPECT_EQ(mainBody(result), c.body);
    }
}

struct PositionedError {
    const char* source;   // a program body
    const char* message;  // the report's message line
    const char* at;       // how the source goes on from the error position
};

inline void expectErrorsAt(std::initializer_list<PositionedError> cases) {
    for (const PositionedError& c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = translateProgram(c.source);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(reportedMessage(result), c.message);
        EXPECT_EQ(textAtError(result).substr(0, std::string_view(c.at).size()), c.at);
    }
}

}  // namespace pelorin::testing
