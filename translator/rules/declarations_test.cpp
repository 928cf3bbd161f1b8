// CONST and VAR sections, point literals, names and coordinates.

#include "translator/rules/rules_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin::testing {
namespace {

using DeclarationsTest = TranslationTest;

// The declaration list of the output: from its first blank line to the frame after it.
std::string declarationsOf(const std::string& output) {
    // These are the blank and the two line breaks that r_decl writes first, so the cut begins
    // right after them.
    const std::string start = " \r\n\r\n";
    const std::string end = "\r\n\r\n-- Programma principale";
    const std::size_t from = output.find(start);
    const std::size_t to = output.find(end);
    // Returning the whole output makes a failed comparison show what the translator wrote instead
    // of a bare mismatch.
    if (from == std::string::npos || to == std::string::npos) return "<none in: " + output + ">";
    return output.substr(from + start.size(), to - from - start.size());
}

TEST_F(DeclarationsTest, DeclarationsAreWrittenAsNewLines) {
    // Constants become NEW lines, while each variable leaves only one blank: VAR A; B; gives two.
    // In a point the characters of a coordinate are joined over blanks and line ends, so -1 . 5
    // becomes -1.5 and +1 followed by 2 on the next line becomes +12.
    expectTranslations(
        {
            {"CONST A 10; END", "A :  NEW 10 ;\r\n"},
            {"const a -2.5 ; end", "a :  NEW -2.5 ;\r\n"},
            {"CONST P pt( -1 . 5 , 2,3,4); END", "P :  NEW pt(-1.5, 2, 3, 4);\r\n"},
            {"CONST P PT(,,,); END", "P :  NEW PT(, , , );\r\n"},
            {"CONST P PT(+1\r\n2, 3., .5, 0); END", "P :  NEW PT(+12, 3., .5, 0);\r\n"},
            {"CONST END VAR END", ""},
            {"VAR A; B; END", "  "},
            {"CONST K 1; END VAR N; END", "K :  NEW 1 ;\r\n "},
        },
        declarationsOf);
}

TEST_F(DeclarationsTest, DeclarationsEnterTheirNamesWithTheirTypes) {
    // One table takes the names of both sections in source order, which is why the entries can be
    // checked by index: P, then K, then n.
    ASSERT_EQ(translateText(program("CONST P PT(1,2,3,4); K 5; END VAR n; END")).exitCode, 0);
    ASSERT_EQ(variableTable.entries.size(), 3U);
    EXPECT_EQ(variableTable.entries[0].name, "P");
    EXPECT_EQ(variableTable.entries[0].type, TypeCode::point);
    EXPECT_EQ(variableTable.entries[1].type, TypeCode::constant);
    EXPECT_EQ(variableTable.entries[2].type, TypeCode::real);
    for (const VariableEntry& entry : variableTable.entries) EXPECT_TRUE(entry.defined);
}

TEST_F(DeclarationsTest, ConstAfterVarIsReadAsAStatement) {
    // CONST is then a call with the argument B, which a number cannot follow.
    expectErrors({{"T:\r\nVAR A; END CONST B @1; END#",
                   "Regola r_Call:  Atteso un ; in questa posizione "}});
}

TEST_F(DeclarationsTest, SyntaxErrors) {
    // The @ shows where the error is expected. It often stands behind the faulty place, because
    // the scanner has already moved on to the next symbol when the missing one is noticed.
    expectErrors({
        {"T: CONST A @= 10; END#", "Regola r_const: atteso un PT"},
        {"T: CONST A 5 @END#", "Regola r_const : atteso un ;"},
        {"T: CONST A 5; @7#", "Regola r_decl: Atteso un END"},
        {"T: CONST A 5; @#", "Regola r_decl: Atteso un END"},
        {"T: VAR N; @7#", "Regola r_decl : atteso un END"},
        {"T: VAR N @END#", "Regola r_var : atteso un ;"},
        {"T: CONST P PT @1#", "Regola r_point: Attesa la ( "},
        {"T: CONST P PT(1,2,3@); END#", "Regola r_point: atteso un ,"},
        // Blanks inside a coordinate vanish: "2 3" is 23, and the fourth comma is missing.
        {"T: CONST P PT(1,2 3,4@); END#", "Regola r_point: atteso un ,"},
        {"T: CONST P PT(1,2,3,4@; END#", "Regola r_point: atteso una )"},
        {"T: CONST P PT(1,2,3,4) @END#", "Regola r_point: atteso un ;"},
    });
}

TEST_F(DeclarationsTest, ANameDeclaredTwiceIsReportedByItsName) {
    // A and a are the same name, and the message shows the second spelling. Constants and points
    // share the table, so P cannot be declared again as a number. The mark is behind the semicolon
    // because r_const looks for the name last.
    expectErrors({
        {"T: CONST A 1; a 2; @END#",
         "Inferenza Tipi --> Regola <r_const> : La costante a \x8A gi\x85 stata usata "},
        {"T: CONST P PT(1,2,3,4); P 2; @END#",
         "Inferenza Tipi --> Regola <r_const> : La costante P \x8A gi\x85 stata usata "},
    });
}

TEST_F(DeclarationsTest, AVariableDeclaredTwiceShowsTheVariableTableFirst) {
    const char* marked = "T:\r\nCONST K 1; END VAR A; A; @END\r\n#";
    // The mark is taken out for the run but kept in the text given to errorReport below, which
    // expects the error at that place.
    const TranslationResult result = translateText(withoutMark(marked));
    EXPECT_EQ(result.exitCode, 2);
    // A run that ends in an error delivers no translated program, not even the part for K.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(
        result.report,
        std::string("-- ") + kStampDate + "\n-- " + kStampTime +
            "\n-- Tabella: Variable Table\n \n\n" + "K\n3\nTRUE\nA\n1\nTRUE\n\n" +
            errorReport(
                marked,
                "Inferenza Tipi --> Regola <r_const> : La costante A \x8A gi\x85 stata usata "));
}

TEST_F(DeclarationsTest, NamesMustBeginWithALetter) {
    // In the last case the first parameter is accepted, which shows that the check is made again
    // for each name after a comma.
    expectErrors({
        {"T: SUBR @5; ENDSUBR#", " Il nome della subroutine deve cominciare con una lettera"},
        {"T: SUBR S PARAMETER @5; ENDSUBR#", " Un identificatore inizia con un carattere "},
        {"T: SUBR S PARAMETER a, @(b); ENDSUBR#", " Un identificatore inizia con un carattere "},
    });
}

}  // namespace
}  // namespace pelorin::testing
