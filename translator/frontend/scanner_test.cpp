/*
 * Pins how Scanner cuts source text into symbols and moves through it. Most tests open a text,
 * then peek, accept, skip or look ahead and check the public state this leaves: symbolText,
 * currentChar and cursor. The tests that care only about the sequence of symbols go through
 * symbols() instead. '#' marks the end of a text, and currentChar also reads '#' once a text
 * without a marker runs out.
 */
#include "translator/frontend/scanner.h"

#include <gtest/gtest.h>

#include <vector>

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/report.h"

namespace pelorin {
namespace {

// The symbols of a text as the rules see them when they consume one after another.
std::vector<Text> symbols(const std::string& text) {
    Scanner s;
    s.openText(text + " #", "t");
    std::vector<Text> out;
    for (int guard = 0; guard < 100; ++guard) {
        // An empty symbol means the end marker was reached; the guard bounds the loop at 100
        // symbols should that never happen.
        s.acceptSymbol();
        if (s.symbolText.empty()) break;
        out.emplace_back(s.symbolText);
    }
    return out;
}

TEST(Scanner, SymbolKinds) {
    // A sign joins a digit or point that follows directly, so "x-1" gives "-1" but "x - 1" gives a
    // lone "-". A second point ends a number: "1.2.3" is "1.2", ".", "3".
    struct Case {
        std::string text;
        std::vector<Text> expected;
    } cases[] = {
        {"ABC12 := 3", {"ABC12", ":", "=", "3"}},
        {"x-1", {"x", "-1"}},
        {"x - 1", {"x", "-", "1"}},
        {"-.5 3. 1.2.3", {"-.5", "3.", "1.2", ".", "3"}},
        {"5.E3", {"5.", "E3"}},
        {"a\tb", {"a", "\t", "b"}},
        {"Subr", {"Subr"}},
        {"\x8a\xff;", {"\x8a", "\xff", ";"}},
        {"a\r\nb", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(symbols(c.text), c.expected) << c.text;
}

TEST(Scanner, LetterAfterDigitsStopsTheRun) {
    for (std::string text : {"5E3", "12a", "x+y", "+x"}) {
        std::string report;
        setReportCapture(&report);
        try {
            symbols(text);
            ADD_FAILURE() << text;
        } catch (const RunEnd& end) {
            EXPECT_EQ(end.exitCode, 2);
        }
        // The capture points at the local report string, so it is detached before that string goes
        // out of scope.
        setReportCapture(nullptr);
        EXPECT_EQ(report, "\n\nKesmo-ps-numero --> Numero non corretto \n\n") << text;
    }
}

TEST(Scanner, LongSymbolIsConsumedWholeButKeeps255Characters) {
    auto out = symbols(std::string(300, 'a') + " b");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], std::string(255, 'a'));
    // The 45 characters beyond the limit are dropped, not returned as a second symbol.
    EXPECT_EQ(out[1], "b");
}

TEST(Scanner, EndMarkerAndEndOfText) {
    for (std::string text : {"   #rest", "   ", ""}) {
        Scanner s;
        s.openText(text, "t");
        s.peekSymbol();
        EXPECT_EQ(s.symbolText, "");
        // Both non-empty texts stop at 3, one on its marker and the other at its end.
        EXPECT_EQ(s.cursor, text.empty() ? 0u : 3u);
        s.peekSymbol();
        EXPECT_EQ(s.symbolText, "");
        s.acceptSymbol();
        EXPECT_EQ(s.currentChar, '#');
        s.skipChar();
        EXPECT_EQ(s.currentChar, '#');
        EXPECT_EQ(s.lookAhead(), "");
    }
}

TEST(Scanner, AcceptAndSkip) {
    Scanner s;
    s.openText("FOO   ;  bar#", "t");
    s.acceptSymbol();
    EXPECT_EQ(s.symbolText, "FOO");
    EXPECT_EQ(s.currentChar, ';');
    s.skipChar();
    EXPECT_EQ(s.currentChar, 'b');
    EXPECT_EQ(s.symbolText, "FOO");
}

TEST(Scanner, LookAheadLeavesThePositionAlone) {
    Scanner s;
    s.openText("A := B#", "t");
    s.peekSymbol();
    EXPECT_EQ(s.lookAhead(), ":");
    // Each look-ahead continues from the one before; resetMark takes it back to just after the
    // peeked symbol.
    EXPECT_EQ(s.lookAhead(), "=");
    EXPECT_EQ(s.cursor, 0u);
    EXPECT_EQ(s.symbolText, "A");
    EXPECT_EQ(s.currentChar, 'A');
    s.resetMark();
    EXPECT_EQ(s.lookAhead(), ":");
}

TEST(Scanner, ReadComment) {
    Scanner s;
    s.openText("! ciao\r\nx#", "t");
    EXPECT_EQ(s.readComment(), " ciao");
    EXPECT_EQ(s.currentChar, '\r');

    s.openText("!one\ntwo\nthree#x", "t");
    // A bare LF does not end a comment: it becomes three blanks and reading goes on.
    EXPECT_EQ(s.readComment(), "one   two   three");
    EXPECT_EQ(s.currentChar, '#');

    s.openText("!stops\x1Ahere", "t");
    EXPECT_EQ(s.readComment(), "stops");
    EXPECT_EQ(s.currentChar, '\x1A');

    s.openText("!to the end", "t");
    EXPECT_EQ(s.readComment(), "to the end");
    EXPECT_EQ(s.currentChar, '#');
    EXPECT_EQ(s.cursor, s.source.size());
}

}  // namespace
}  // namespace pelorin
