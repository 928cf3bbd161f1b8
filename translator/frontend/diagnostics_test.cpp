/*
 * Checks the excerpt, the sliding append and the report layout on source text held in memory. The
 * layout test sends the report to a string, catches RunEnd itself and ends the capture before it
 * compares.
 */
#include "translator/frontend/diagnostics.h"

#include <gtest/gtest.h>

#include "translator/frontend/report.h"

namespace pelorin {
namespace {

const std::string kMarker = "  <--  (* ERRORE *) -->  ";

Text excerptAt(const std::string& source, std::size_t cursor) {
    Scanner s;
    s.openText(source, "t");
    s.cursor = cursor;
    return errorExcerpt(s, 40);
}

TEST(Diagnostics, ExcerptWindow) {
    std::string source;
    for (int i = 0; i < 600; ++i) source.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(excerptAt(source, 0), kMarker + source.substr(0, 40));
    EXPECT_EQ(excerptAt(source, 10), source.substr(0, 10) + kMarker + source.substr(10, 40));
    // Cursor 500 takes characters 460 to 499 before the marker and 500 to 539 after it.
    EXPECT_EQ(excerptAt(source, 500), source.substr(460, 40) + kMarker + source.substr(500, 40));
    // Only 15 characters are left from 585 on, so the right side is shorter than the window.
    EXPECT_EQ(excerptAt(source, 585), source.substr(545, 40) + kMarker + source.substr(585));
    // Carriage return and line feed count as ordinary characters and stay in the excerpt.
    EXPECT_EQ(excerptAt("a\r\nb", 3), "a\r\n" + kMarker + "b");
}

TEST(Diagnostics, SlideAppend) {
    EXPECT_EQ(slideAppend("abc", 'd', 3), "bcd");
    EXPECT_EQ(slideAppend("ab", 'c', 3), "abc");
    EXPECT_EQ(slideAppend("", 'x', 40), "x");
}

TEST(Diagnostics, ReportErrorLayout) {
    Scanner s;
    s.openText("PROG x", "t");
    s.cursor = 5;
    std::string report;
    setReportCapture(&report);
    int code = 0;
    try {
        reportError(s, "Regola r_prog: Atteso : ");
    } catch (const RunEnd& end) {
        code = end.exitCode;
    }
    try {
        abortRun();
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.exitCode, 2);
    }
    setReportCapture(nullptr);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(report,
              "\nRegola r_prog: Atteso : \n-- Posizione Nel Testo --\nPROG " + kMarker + "x\n");
}

}  // namespace
}  // namespace pelorin
