/*
 * Checks the translation of IF and FOR from the source text to the finished labels, branches and
 * SETC lines. Most tests translate a short main body and compare the result, the recorded labels
 * or the error message with its position. The numbering of the labels is the thread through them:
 * a block asks for its two labels only at its end, so the expected numbers show the order in which
 * blocks were closed. The last tests nest blocks deeply, first within the stack and then beyond
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "translator/rules/translation_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

using testing::expectBodies;
using testing::expectErrorsAt;
using testing::mainBody;
using testing::reportedMessage;
using testing::textAtError;
using testing::translateProgram;
using testing::TranslationTest;

// The label counter runs on through the program, so the second IF, which stands after the first
// and not inside it, takes L2 and L3. Neither x nor n is declared in the source, yet both get a
// STATIC COUNTER line, in the order in which they are first met.
TEST_F(TranslationTest, IfExamplesWholeProgram) {
    const auto result = translateText(
        "P:\r\nIF x > 5 THEN GRASP; ELSE RELEASE; ENDIF\r\nIF n = 0 THEN n := 10; ENDIF\r\n#",
        "demo.src");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(result.output,
              " -- Traduzione del filedemo.src\r\n"
              "-- Data Venerd\xa1 5 Aprile 1991\r\n"
              "-- Ora 9:5:3\r\n"
              "-- Dichiarazione delle variabili\r\n"
              "\r\n"
              "x : STATIC COUNTER;\r\n"
              "n : STATIC COUNTER;\r\n"
              " \r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "-- Programma principale\r\n"
              "\r\n"
              "P: SUBR;    -- Main\r\n"
              "COMPC(  x > 5,L0);\r\n"
              "RELEASE;\r\n"
              "BRANCH(L1);\r\n"
              "L0:\r\n"
              "GRASP;\r\n"
              "DELAY(1.0);\r\n"
              "L1:\r\n"
              "COMPC(  n = 0,L2);\r\n"
              " BRANCH(L3);\r\n"
              "L2:\r\n"
              "SETC(n,10);\r\n"
              "\r\n"
              "L3:\r\n"
              "END;  -- Main\r\n"
              "\r\n"
              "\r\n");
}

TEST(ControlStructures, BlocksBecomeLabelledBranches) {
    // In the output of an IF the ELSE part stands before the THEN part: COMPC jumps to the first
    // label when the condition holds, and otherwise runs on into the ELSE lines, which BRANCH past
    // the rest. In a FOR the condition is the one for leaving: TO 3 gives COMPC(i>3,L3), and the
    // body ends with SETC and a BRANCH back to the first label. Without STEP the text added to the
    // control variable is 1.
    expectBodies({
        // Inner loop first: it is read, and numbered, before the outer one.
        {"FOR i = 1 TO 3 FOR j = 1 TO 2 STEP 1 GRASP; ENDFOR ENDFOR",
         " SETC(i,1);\r\n"
         "L2:COMPC(i>3,L3);\r\n"
         " SETC(j,1);\r\n"
         "L0:COMPC(j>2,L1);\r\n"
         "GRASP;\r\n"
         "DELAY(1.0);\r\n"
         "SETC(j,j+1);\r\n"
         "BRANCH(L0);\r\n"
         "L1:\r\n"
         "SETC(i,i+1);\r\n"
         "BRANCH(L2);\r\n"
         "L3:\r\n"},
        {"IF x > 1 THEN GRASP; ENDIF y := 2;",
         "COMPC(  x > 1,L0);\r\n "
         "BRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\nL1:\r\nSETC(y,2);\r\n\r\n"},
        {"IF x > 1 THEN GRASP; ELSE RELEASE; ENDIF y := 2;",
         "COMPC(  x > "
         "1,L0);\r\nRELEASE;\r\nBRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\nL1:\r\nSETC(y,2);"
         "\r\n\r\n"},
        {"if x > 1 then grasp; release; else delay 1; moveto 5; endif",
         "COMPC(  x > 1,L0);\r\nDELAY(1.0);\r\nZMOVE( 5 "
         ");\r\nBRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\nRELEASE;\r\n"
         "L1:\r\n"},
        {"IF x > 1 THEN here: GRASP; ENDIF",
         "COMPC(  x > 1,L0);\r\n BRANCH(L1);\r\nL0:\r\nhere:\r\nGRASP;\r\nDELAY(1.0);\r\nL1:\r\n"},
        {"IF x > 1 THEN GRASP; ELSE ENDIF",
         "COMPC(  x > 1,L0);\r\n BRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\nL1:\r\n"},
        {"IF x > 1 THEN a := 1; ELSE b := 2; ENDIF",
         "COMPC(  x > 1,L0);\r\nSETC(b,2);\r\n\r\nBRANCH(L1);\r\nL0:\r\nSETC(a,1);\r\n\r\nL1:\r\n"},
        {"IF x > 1 THEN IF y < 2 THEN GRASP; ENDIF ENDIF",
         "COMPC(  x > 1,L2);\r\n BRANCH(L3);\r\nL2:\r\nCOMPC(  y < 2,L0);\r\n "
         "BRANCH(L1);\r\nL0:\r\nGRASP;\r\n"
         "DELAY(1.0);\r\nL1:\r\nL3:\r\n"},
        {"FOR i = 1 TO 2 IF x > 1 THEN GRASP; ENDIF ENDFOR",
         " SETC(i,1);\r\nL2:COMPC(i>2,L3);\r\nCOMPC(  x > 1,L0);\r\n "
         "BRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\n"
         "L1:\r\nSETC(i,i+1);\r\nBRANCH(L2);\r\nL3:\r\n"},
        {"FOR i = 1 TO -5 GRASP; ENDFOR",
         " SETC(i,1);\r\nL0:COMPC(i>-5,L1);\r\nGRASP;\r\nDELAY(1.0);\r\nSETC(i,i+1);\r\nBRANCH(L0);"
         "\r\nL1:\r\n"},
        {"FOR i = 1 TO 5 STEP 2 ENDFOR",
         " SETC(i,1);\r\nL0:COMPC(i>5,L1);\r\nSETC(i,i+2);\r\nBRANCH(L0);\r\nL1:\r\n"},
        {"for i = a TO n * 2 step -1 x := i; endfor",
         " SETC(i,a);\r\nL0:COMPC(i>n*2,L1);\r\nSETC(x,i);\r\n\r\nSETC(i,i+-1);\r\nBRANCH(L0);"
         "\r\nL1:\r\n"},
        {"FOR k = 1 TO 3 GRASP; pick; ENDFOR",
         " SETC(k,1);\r\nL0:COMPC(k>3,L1);\r\nGRASP;\r\nDELAY(1.0);\r\npick;\r\nSETC(k,k+1);"
         "\r\nBRANCH(L0);\r\nL1:\r\n"},
        {"VAR c; END FOR c = 1 TO 3 GRASP; ENDFOR",
         " SETC(c,1);\r\nL0:COMPC(c>3,L1);\r\nGRASP;\r\nDELAY(1.0);\r\nSETC(c,c+1);\r\nBRANCH(L0);"
         "\r\nL1:\r\n"},
        {"GRASP; FOR i = 1 TO 2 ! loop body\r\n RELEASE; ENDFOR",
         "GRASP;\r\nDELAY(1.0);\r\n SETC(i,1);\r\nL0:COMPC(i>2,L1);\r\n--  loop "
         "body\r\nRELEASE;\r\nSETC(i,i+1);\r\n"
         "BRANCH(L0);\r\nL1:\r\n"},
    });
}

// A call with arguments leaves the next symbol current, as every statement does,
// so THEN parts and loop bodies go on after it.
TEST(ControlStructures, CallsWithArgumentsInsideBlocks) {
    // A THEN part goes on with any name except ELSE and ENDIF, so foo may open it. A FOR body is
    // entered only on a keyword or an assignment, which is why GRASP stands before pick in the
    // loop; once inside, r_Step reads any other symbol as a call.
    expectBodies({
        {"IF x > 1 THEN foo a; ENDIF",
         "COMPC(  x > 1,L0);\r\n BRANCH(L1);\r\nL0:\r\nfoo (a);\r\nL1:\r\n"},
        {"IF x > 1 THEN foo a, 2; bar; ENDIF",
         "COMPC(  x > 1,L0);\r\n BRANCH(L1);\r\nL0:\r\nfoo (a,2);\r\nbar;\r\nL1:\r\n"},
        {"FOR k = 1 TO 3 GRASP; pick a; GRASP; ENDFOR",
         " SETC(k,1);\r\nL0:COMPC(k>3,L1);\r\nGRASP;\r\nDELAY(1.0);\r\npick "
         "(a);\r\nGRASP;\r\nDELAY(1.0);\r\n"
         "SETC(k,k+1);\r\nBRANCH(L0);\r\nL1:\r\n"},
    });
}

TEST(ControlStructures, LabelsOfBlocksAreRecorded) {
    const auto result = translateProgram("IF x > 1 THEN here: GRASP; ENDIF");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    // HERE comes first because the label inside the branch is met while the block is still being
    // read, before writeIf asks for L0 and L1. The table holds it in upper case, though the output
    // keeps the spelling of the source.
    EXPECT_EQ(LabelTable.words, (std::vector<Text>{"HERE", "L0", "L1"}));
    // Only generated labels are counted, so HERE does not use up a number.
    EXPECT_EQ(labelCounter, 2);
    // The label shows the branch translated so far on the screen.
    EXPECT_EQ(result.report, "here:\n");
}

TEST(ControlStructures, EveryMessageAtItsPosition) {
    // The third text is how the source goes on at the reported position. Some messages come from a
    // rule other than the one expected: a FOR without ENDFOR is not noticed by r_For, because
    // r_Step hands the closing # to r_Call, which then asks for a semicolon. An ELSE part, unlike
    // a THEN part, does not take a plain call, so foo is met where ENDIF should stand. In the case
    // with x := c, the name c has only been read before, so it is a real not yet defined and
    // r_Statement refuses it as control variable.
    expectErrorsAt({
        {"IF x > 1 GRASP; ENDIF", "Regola r_IF: Atteso un THEN ", "GRASP;"},
        {"IF x > 1 THEN ENDIF", "Regola r_IF: Atteso ", "ENDIF"},
        {"IF x > 1 THEN ELSE GRASP; ENDIF", "Regola r_IF: Atteso ", "ELSE"},
        {"IF x > 1 THEN GRASP; ELSE foo; ENDIF", "Regola r_IF: Atteso ENDIF ", "foo;"},
        {"IF x > 1 THEN GRASP; ELSE here: ENDIF", "Regola r_IF: Atteso ENDIF ", "here:"},
        {"IF x > 1 THEN 5; ENDIF", "Regola r_IF: Atteso ENDIF ", "5; ENDIF"},
        {"IF x > 1 THEN GRASP; 5 := 1; ENDIF", "Regola r_IF: Atteso ENDIF ", "5 := 1"},
        {"IF x > 1 THEN GRASP; ELSE RELEASE; 5 := 1; ENDIF", "Regola r_IF: Atteso ENDIF ",
         "5 := 1"},
        {"IF x > 1 THEN GRASP;", "Regola r_IF: Atteso ENDIF ", "#"},
        {"FOR 5 = 1 TO 3 GRASP; ENDFOR", "Regola r_For: Atteso un identificatore ", "5 = 1"},
        {"FOR i := 1 TO 5 GRASP; ENDFOR", "Regola r_Statement: Atteso un =", ":= 1"},
        {"FOR i = -1 TO 5 GRASP; ENDFOR",
         "Regola r_Statement: Atteso un carattere oppure un numero", "-1 TO"},
        {"FOR i = 1 UNTIL 5 GRASP; ENDFOR", "Regola r_For: Atteso un TO ", "UNTIL"},
        {"FOR i = 1 TO (5) GRASP; ENDFOR", "Regola r_For: Atteso o un comando o FOR o IF", "(5)"},
        {"FOR i = 1 TO 3 pick; ENDFOR", "Regola r_For: Atteso un ENDFOR", "pick;"},
        {"FOR i = 1 TO 3 GRASP; NEXT", "Regola r_Call: Atteso un punto e virgola", "#"},
        {"FOR i = 1 TO 3 GRASP;", "Regola r_Call: Atteso un punto e virgola", "#"},
        // A loop body has no labels: the label reads as the start of an assignment.
        {"FOR i = 1 TO 3 GRASP; here: RELEASE; ENDFOR",
         "Regola r_Assignment --> Il : deve essere seguito da =", "RELEASE;"},
        {"x := c; FOR c = 1 TO 3 GRASP; ENDFOR", "Regola r_Assignment: puo` essere solo real",
         "c = 1"},
        // Any name goes on a THEN part: here the ENDFOR is read as a call.
        {"FOR i = 1 TO 3 GRASP; IF i > 1 THEN RELEASE; ENDFOR",
         "Regola r_Call: Atteso un punto e virgola", "#"},
    });
}

// No word of the language may be the variable of a condition.
TEST(ControlStructures, KeywordsCannotStandAfterIf) {
    // Upper and lower case are mixed on purpose of the check: the refusal must not depend on how
    // the word is spelled.
    const char* words[] = {
        "if",     "for",   "GRASP",      "RELEASE",  "MOVETO",  "GOTO",      "DELAY", "SETPORT",
        "LINEAR", "SPEED", "DMOVETO",    "WAITPORT", "!",       "THEN",      "else",  "ENDIF",
        "TO",     "STEP",  "ENDFOR",     "SUBR",     "ENDSUBR", "PARAMETER", "CONST", "VAR",
        "END",    "pt",    "PORTSTATUS", "FROMPT",   "sin",     "asin",      "cos",   "acos",
        "tan",    "atan",  "ln",         "aln",      "f"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const auto result = translateProgram(std::string("IF ") + word + " > 1 THEN GRASP; ENDIF");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(reportedMessage(result), "Regola r_IF: Il nome non pu\xa2 essere usato ");
        // The text at the error runs on to the rest of the source, so only its beginning is
        // compared. It is the word itself, since r_IF tests the symbol before r_Comparazione can
        // read it as a name.
        EXPECT_EQ(textAtError(result).substr(0, std::string(word).size()), word);
    }
    // Both names merely begin like a keyword. Whole symbols are compared, so iffy and Ends remain
    // ordinary variables.
    const auto result =
        translateProgram("IF iffy > 1 THEN GRASP; ENDIF IF Ends = 1 THEN GRASP; ENDIF");
    EXPECT_EQ(result.exitCode, 0) << result.report;
}

// Deciding whether an assignment follows looks at two symbols, always: a bad
// number as the second stops the run even when the first is no ":".
TEST(ControlStructures, TheLookForAnAssignmentScansBothSymbols) {
    // The three bodies reach the look by different ways: r_For deciding whether a loop body
    // follows, the THEN part deciding whether it goes on, and the ELSE part deciding whether it
    // starts. In each the current symbol is a, the first look gives b and the second meets 1x.
    for (const char* body : {"FOR k = 1 TO 5 a b 1x ENDFOR", "IF x > 1 THEN GRASP; a b 1x ENDIF",
                             "IF x > 1 THEN GRASP; ELSE a b 1x ENDIF"}) {
        SCOPED_TRACE(body);
        const auto result = translateProgram(body);
        EXPECT_EQ(result.exitCode, 2);
        // The report is compared whole, so this message from the number scanning must stand alone,
        // with no message of a rule beside it.
        EXPECT_EQ(result.report, "\n\nKesmo-ps-numero --> Numero non corretto \n\n");
    }
}

TEST(ControlStructures, NestingWithinTheStackIsTranslated) {
    // Each level is one IF around one FOR, two blocks with two labels each, so 150 levels use 600
    // labels, L0 to L599. The closing words must come as ENDFOR ENDIF, the inner block first.
    const int depth = 150;
    std::string source;
    for (int i = 0; i < depth; ++i) source += "IF x > 1 THEN FOR i = 1 TO 2 ";
    source += "GRASP;";
    for (int i = 0; i < depth; ++i) source += " ENDFOR ENDIF";
    const auto result = translateProgram(source);
    // A failing run could report a very long text, so only its start is shown.
    ASSERT_EQ(result.exitCode, 0) << result.report.substr(0, 300);
    // The innermost loop took L0 and L1, the outermost IF the last two labels.
    const std::string body = mainBody(result);
    // The outermost IF is closed last and takes the last pair, L598 for its THEN part and L599 for
    // its end.
    const std::string outermost = "COMPC(  x > 1,L598);\r\n";
    EXPECT_EQ(body.substr(0, outermost.size()), outermost);
    EXPECT_NE(body.find(" SETC(i,1);\r\nL0:COMPC(i>2,L1);\r\nGRASP;\r\n"), std::string::npos);
    EXPECT_EQ(labelCounter, 4 * depth);
}

TEST(ControlStructures, DeepNestingEndsWithTheStackError) {
    // Both kinds of block are tried, since r_IF and r_For recurse through different rules and each
    // path must reach guardStack in time.
    for (const char* opening : {"IF x > 1 THEN ", "FOR i = 1 TO 2 "}) {
        SCOPED_TRACE(opening);
        std::string source;
        // The blocks are never closed. The run has to end with the stack error while still going
        // down, before the end of the source could give a syntax error.
        for (int i = 0; i < 200000; ++i) source += opening;
        const auto result = translateProgram(source);
        EXPECT_EQ(result.exitCode, 202);
        EXPECT_NE(result.report.find("Runtime error 202"), std::string::npos)
            << result.report.substr(0, 200);
    }
}

}  // namespace
}  // namespace pelorin
