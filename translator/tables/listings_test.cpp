// Listings to files, the printer and the screen, and the call check.

#include "translator/tables/listings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/run_program.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/report.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

// Friday 5 April 1991, 9:05:03 UTC, as the listings stamp it.
const std::string kStamp = "-- Venerd\xA1 5 Aprile 1991\r\n-- 9:5:3\r\n";

// Gives each test fixed time, freshly built global tables and a printer that is a file in the
// test's own directory, so whole listings can be compared byte for byte.
class ListingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SOURCE_DATE_EPOCH", "670842303", 1);
        printer_ = dir_.file("printer");
        setenv("DOS_PRN", printer_.c_str(), 1);
        // The tables are globals shared by all tests in the process; without this, labels or
        // variables added by an earlier test would show up in the listings.
        buildTables();
    }
    // The environment belongs to the process, so the setting would otherwise outlast the test and
    // its directory.
    void TearDown() override { unsetenv("DOS_PRN"); }

    Text file(const char* name) const { return dir_.file(name); }

    // Binary mode keeps the \r\n line ends as written. A file that does not exist reads as an
    // empty string, so a listing that was never written shows up as a failed comparison.
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempDir dir_;
    std::string printer_;
};

TEST_F(ListingsTest, AnEmptyTableListedToANewFile) {
    listWordsToFile(file("tab"), LabelTable);
    EXPECT_EQ(
        contents(file("tab")),
        "\r\n\r\n" + kStamp + "-- Tabella :Label Table\r\n \r\nLabel Table Vuota\r\n\r\n\r\n");
}

// The earlier content stays, and each listing brings its own stamp and title. Entries keep the
// order in which they were added, and a count of 0 is printed like any other.
TEST_F(ListingsTest, FileListingsAppendToWhatTheFileHolds) {
    std::ofstream(file("out"), std::ios::binary) << "translation\r\n";
    LabelTable.add("L0");
    LabelTable.add("HERE");
    SubroutineTable.add("Presa", 3);
    SubroutineTable.add("none", 0);
    listCountsToFile(file("out"), SubroutineTable);
    listWordsToFile(file("out"), LabelTable);
    EXPECT_EQ(contents(file("out")),
              "translation\r\n"
              "\r\n\r\n" +
                  kStamp +
                  "-- Tabella :Subroutine Table\r\n \r\n"
                  "Presa   n\xF8 parametri 3\r\nnone   n\xF8 parametri 0\r\n\r\n\r\n"
                  "\r\n\r\n" +
                  kStamp + "-- Tabella :Label Table\r\n \r\nL0\r\nHERE\r\n\r\n\r\n");
}

// The file receives two listings, one before and one after the variables are added. The number
// after "tipo" is the type code: 3 for a constant, 1 for a real.
TEST_F(ListingsTest, VariablesListedToAFileAndToThePrinter) {
    listVariablesToFile(file("vars"), variableTable);
    variableTable.add("K", true, TypeCode::constant);
    variableTable.add("x", false, TypeCode::real);
    listVariablesToFile(file("vars"), variableTable);
    listVariablesToPrinter(variableTable);
    EXPECT_EQ(contents(file("vars")),
              "\r\n\r\n" + kStamp +
                  "-- Tabella :Variable Table\r\n \r\nVariable Table Vuota\r\n\r\n\r\n"
                  "\r\n\r\n" +
                  kStamp +
                  "-- Tabella :Variable Table\r\n \r\n"
                  "K   tipo 3   definita TRUE\r\nx   tipo 1   definita FALSE\r\n\r\n\r\n");
    // Only the second state was sent to the printer. Its title has no leading dashes, and four
    // spaces follow the name where the file listing has three.
    EXPECT_EQ(contents(printer_),
              "\r\n\r\n" + kStamp +
                  "Tabella : Variable Table\r\n \r\n"
                  "K    tipo 3   definita TRUE\r\nx    tipo 1   definita FALSE\r\n\r\n\r\n");
}

TEST_F(ListingsTest, PrinterListingsHaveTheirOwnTitleAndCountLines) {
    SubroutineTable.add("Presa", 2);
    listWordsToPrinter(LabelTable);
    listCountsToPrinter(SubroutineTable);
    EXPECT_EQ(contents(printer_),
              "\r\n\r\n" + kStamp +
                  "Tabella : Label Table\r\n \r\nLabel Table Vuota\r\n\r\n\r\n"
                  "\r\n\r\n" +
                  kStamp +
                  "Tabella : Subroutine Table\r\n \r\nPresa    n\xF8 parametri 2\r\n\r\n\r\n");
}

TEST_F(ListingsTest, AFileThatCannotBeOpenedEndsTheRunWithItsErrorNumber) {
    std::string screen;
    setReportCapture(&screen);
    try {
        listWordsToFile(file("missing/dir/tab"), LabelTable);
        // This failure does not leave the test, so the capture below is still reset.
        ADD_FAILURE() << "the listing returned";
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.exitCode, 3);  // path not found
    }
    // The capture points at a local string, so it must be dropped before that string goes out of
    // scope.
    setReportCapture(nullptr);
    EXPECT_NE(screen.find("Runtime error 3"), std::string::npos) << screen;
}

TEST_F(ListingsTest, VariablesListedToTheScreen) {
    std::string screen;
    setReportCapture(&screen);
    listVariables(variableTable);
    variableTable.add("K", true, TypeCode::constant);
    variableTable.add("x", false, TypeCode::real);
    listVariables(variableTable);
    setReportCapture(nullptr);
    // Captured screen text ends its lines with \n alone, so kStamp with its \r\n cannot be used
    // here.
    const std::string stamp = "-- Venerd\xA1 5 Aprile 1991\n-- 9:5:3\n";
    EXPECT_EQ(screen, stamp + "-- Tabella: Variable Table\n \n\nVariable Table Vuota\n\n" + stamp +
                          "-- Tabella: Variable Table\n \n\nK\n3\nTRUE\nx\n1\nFALSE\n\n");
}

TEST(CheckCalls, ReportsOnlyTheEarliestBadCall) {
    NameCountTable defined;
    NameCountTable called;
    defined.init("Subroutine Table");
    called.init("Subroutine Called Table");
    EXPECT_EQ(checkCalls(defined, called), "");

    defined.add("Presa", 2);
    defined.add("twice", 1);
    defined.add("twice", 2);
    called.add("PRESA", 2);
    called.add("Twice", 1);
    EXPECT_EQ(checkCalls(defined, called), "");

    // "twice" is also defined with 2 parameters, but the first definition of a name decides, so
    // the expected count is 1. The unknown "nowhere" comes later and is not mentioned.
    called.add("twice", 2);
    called.add("nowhere", 0);
    EXPECT_EQ(checkCalls(defined, called), "twice  chiamata con 2 parametri invece di 1");

    // With the order turned round, the unknown name is reported and the wrong count for "Presa" is
    // not.
    NameCountTable undefinedFirst;
    undefinedFirst.init("Subroutine Called Table");
    undefinedFirst.add("Nowhere", 0);
    undefinedFirst.add("Presa", 1);
    EXPECT_EQ(checkCalls(defined, undefinedFirst),
              "--Nowhere --> non esiste; controllare la scrittura del nome");
}

}  // namespace
}  // namespace pelorin
