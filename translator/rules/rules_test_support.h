#pragma once
// What the rules' tests share: whole translations at a fixed date and time,
// the main body of an output, and the exact error report for a position that
// the test marks in its source with '@'.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "translator/frontend/translate_text.h"

namespace pelorin::testing {

// Friday 5 April 1991, 9:05:03 UTC.
inline constexpr const char* kStampEpoch = "670842303";
inline constexpr const char* kStampDate = "Venerd\xA1 5 Aprile 1991";
inline constexpr const char* kStampTime = "9:5:3";

class TranslationTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", kStampEpoch, 1); }
};

// Lines as a translation writes them, each ended by CR LF.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

// A program named T whose body is `body`, ended by the end marker.
inline std::string program(std::string_view body) {
    return "T:\r\n" + std::string(body) + "\r\n#";
}

// The text of the main body: between the Main head line and the Main END.
inline std::string mainBody(const std::string& output) {
    const std::string head = ": SUBR;    -- Main\r\n";
    const std::size_t from = output.find(head);
    const std::size_t to = output.rfind("END;  -- Main");
    if (from == std::string::npos || to == std::string::npos || to < from + head.size()) {
        return "<no main body in: " + output + ">";
    }
    return output.substr(from + head.size(), to - from - head.size());
}

// The error report for `message` with the error position at the '@' of
// `markedSource` (the '@' itself is not part of the source).
inline std::string errorReport(std::string_view markedSource, std::string_view message) {
    const std::size_t at = markedSource.find('@');
    std::string source(markedSource);
    source.erase(at, 1);
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "\n" + std::string(message) + "\n-- Posizione Nel Testo --\n" +
           source.substr(from, at - from) + "  <--  (* ERRORE *) -->  " + source.substr(at, 40) +
           "\n";
}

inline std::string withoutMark(std::string_view markedSource) {
    std::string source(markedSource);
    source.erase(source.find('@'), 1);
    return source;
}

// A part of a translation's output, picked by a test.
using OutputPart = std::string (*)(const std::string& output);

// The end of the output from the Main END on.
inline std::string fromMainEnd(const std::string& output) {
    const std::size_t at = output.rfind("END;  -- Main");
    return at == std::string::npos ? "<no main end in: " + output + ">" : output.substr(at);
}

struct TranslationCase {
    std::string source;  // a whole program, or a body for program() when the test says so
    std::string expected;
};

// Translates every case's program(body) and checks the part of the output that `part` picks.
inline void expectTranslations(std::initializer_list<TranslationCase> cases,
                               OutputPart part = mainBody) {
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.source);
        const TranslationResult result = translateText(program(c.source));
        ASSERT_EQ(result.exitCode, 0) << result.report;
        EXPECT_EQ(part(result.output), c.expected);
    }
}

struct ErrorCase {
    const char* markedSource;
    const char* message;
};

// Runs every case and checks the exit code, that nothing is output, and the report.
inline void expectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.markedSource);
        const TranslationResult result = translateText(withoutMark(c.markedSource));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.report, errorReport(c.markedSource, c.message));
    }
}

}  // namespace pelorin::testing
