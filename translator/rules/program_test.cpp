// The program frame: head, declarations section, body, output assembly.

#include "translator/rules/rules_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin::testing {
namespace {

using ProgramTest = TranslationTest;

// The expected output opens with one blank, and the file name follows "file" directly, as r_prog
// joins them. Date and time match only under the fixed epoch that the fixture sets.
std::string header(std::string_view sourceName) {
    return " " +
           crlfLines({"-- Traduzione del file" + std::string(sourceName),
                      std::string("-- Data ") + kStampDate, std::string("-- Ora ") + kStampTime,
                      "-- Dichiarazione delle variabili"});
}

// N comes before P1 and K although CONST stands first in the source, because r_prog emits the
// static counters before it joins the declarations. The empty line above N is the break
// emitStaticCounters writes first.
TEST_F(ProgramTest, DeclarationsExampleIsTranslatedByteForByte) {
    const TranslationResult result = translateText(
        "DEMO:\r\nCONST P1 PT(10, 20, 30, 0); K 5; END\r\nVAR N; END\r\n#", "demo.src");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(result.output, header("demo.src") + crlfLines({
                                                      "",
                                                      "N : STATIC COUNTER;",
                                                      " ",
                                                      "",
                                                      "P1 :  NEW PT(10, 20, 30, 0);",
                                                      "K :  NEW 5 ;",
                                                      " ",
                                                      "",
                                                      "-- Programma principale",
                                                      "",
                                                      "DEMO: SUBR;    -- Main",
                                                      "END;  -- Main",
                                                      "",
                                                      "",
                                                  }));
    EXPECT_EQ(result.report, "");
}

// With no variable at all emitStaticCounters returns before its break, so the blank line follows
// the header directly.
TEST_F(ProgramTest, SmallestProgramHasTheFrameOnly) {
    const TranslationResult result = translateText("P:#");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(result.output,
              header("test.src") + crlfLines({" ", "", "", "", "-- Programma principale", "",
                                              "P: SUBR;    -- Main", "END;  -- Main", "", ""}));
}

TEST_F(ProgramTest, TheEndOfTheTextEndsTheProgramLikeTheEndMarker) {
    const TranslationResult withMarker = translateText("P:\r\nx := 1;\r\n#");
    // r_prog accepts only the end marker or Ctrl-Z after the body, so the end of the text must
    // read as one of them to pass.
    const TranslationResult withoutMarker = translateText("P:\r\nx := 1;\r\n");
    ASSERT_EQ(withoutMarker.exitCode, 0) << withoutMarker.report;
    EXPECT_EQ(withoutMarker.output, withMarker.output);
    EXPECT_EQ(mainBody(withoutMarker.output), "SETC(x,1);\r\n\r\n");
}

TEST_F(ProgramTest, StaticCountersDeclareEveryRealNameInTheOrderFirstMet) {
    // Constants and points give the empty line but no declaration; parameters none.
    const TranslationResult constantsOnly = translateText("P:\r\nCONST K 1; END\r\n#");
    // The break is written as soon as the table has an entry, before any type is looked at; K is
    // no real, so no counter line follows.
    EXPECT_NE(
        constantsOnly.output.find("-- Dichiarazione delle variabili\r\n\r\n \r\n\r\nK :  NEW 1 ;"),
        std::string::npos)
        << constantsOnly.output;

    // b enters by VAR, a by the assignment, c and K as call arguments. K is a real here since no
    // CONST declares it, and the untyped parameter q is left out.
    const TranslationResult result =
        translateText(program("VAR b; END\r\nSUBR s PARAMETER q; ENDSUBR\r\n"
                              "a := b;\r\nrun c, K;"));
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_NE(
        result.output.find("-- Dichiarazione delle variabili\r\n\r\n"
                           "b : STATIC COUNTER;\r\na : STATIC COUNTER;\r\nc : STATIC COUNTER;\r\n"
                           "K : STATIC COUNTER;\r\n \r\n\r\n \r\n\r\n"),
        std::string::npos)
        << result.output;
}

TEST_F(ProgramTest, BodyEndsAtTheEndMarkerCtrlZOrTheEndOfTheText) {
    const std::string expected = "pick;\r\n--  fine\r\n";
    // The last source has GRASP after the end marker, and it must not be translated. No SUBR
    // defines pick, but the note on that comes after the Main END, where mainBody has already cut.
    for (const char* source : {"T:\r\npick;\r\n! fine\r\n#", "T:\r\npick;\r\n! fine\r\n",
                               "T:\r\npick;\r\n! fine\r\n\x1A", "T:\r\npick;\r\n! fine\x1A",
                               "T:\r\npick;\r\n! fine\r\n#GRASP;"}) {
        SCOPED_TRACE(source);
        const TranslationResult result = translateText(source);
        ASSERT_EQ(result.exitCode, 0) << result.report;
        EXPECT_EQ(mainBody(result.output), expected);
    }
    // r_subr and r_statement append to the same list, so the subroutine's text stays between the
    // two calls.
    expectTranslations({
        {"one;\r\nSUBR S; ENDSUBR\r\ntwo;",
         "one;\r\n\r\n--------------------------------\r\n--   Sottoprogramma S\r\n"
         "--------------------------------\r\nS: SUBR;\r\nEND;  -- S\r\n\r\n\r\ntwo;\r\n"},
    });
}

// A symbol that opens nothing before the end would leave the rest unread.
TEST_F(ProgramTest, BodyStopsAtASymbolThatOpensNothing) {
    const char* kMessage = "Regola r_prog: Istruzione non riconosciuta ";
    // The @ only marks the error position and is removed before the run, so the first source holds
    // ";;". The second ";" is no letter and no statement word, which ends the loop of r_prog, and
    // it is no end marker either. A tab before a word stops the body in the same way.
    expectErrors({
        {"T:\r\nGRASP;@; RELEASE;\r\n#", kMessage},
        {"T:\r\npick;\r\n@5\r\nother;#", kMessage},
        {"T:\r\n@\tGRASP;\r\n\tRELEASE;\r\n#", kMessage},
        {"T:\r\nVAR a; END\r\nGRASP;\r\n@\ta := 1;\r\n#", kMessage},
        {"T:\r\nGRASP;\r\n@)", kMessage},
    });
}

TEST_F(ProgramTest, CallCheckEndsAnOtherwiseCompleteTranslation) {
    // These are the breaks r_prog writes ahead of the checkCalls text. That text goes into the
    // output and leaves the exit code at 0; a correct call adds nothing.
    const std::string kEnd = "END;  -- Main\r\n\r\n\r\n";
    expectTranslations(
        {
            {"SUBR Presa; ENDSUBR\r\nPresa;", kEnd},
            {"GRAPS;", kEnd + "--GRAPS --> non esiste; controllare la scrittura del nome"},
            {"SUBR Presa PARAMETER a, b; ENDSUBR\r\nPresa x;",
             kEnd + "Presa  chiamata con 1 parametri invece di 2"},
        },
        fromMainEnd);
}

TEST_F(ProgramTest, HeadErrors) {
    // r_prog takes any symbol as the name, so even an empty source fails only at the missing
    // colon.
    expectErrors({
        {"@", "Regola r_prog: Atteso : "},
        {"PROG\r\n@#", "Regola r_prog: Atteso : "},
        {"P @; x := 1;#", "Regola r_prog: Atteso : "},
    });
}

}  // namespace
}  // namespace pelorin::testing
