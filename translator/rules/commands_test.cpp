/*
 * Runs short source programs through the whole translator and checks what the robot commands leave
 * behind. One test compares the instructions written, one looks into the global label and variable
 * tables after a translation, and one checks each error message together with the place it is
 * reported at. The first and last are tables of rows, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(RobotCommands, EachCommandsInstructions) {
    // Each row pairs a source with the exact body expected, blanks and \r\n line ends included, so
    // a change of spacing in a rule shows up here. Keywords appear in mixed case on purpose of
    // coverage: they match in any case, while names such as Fail keep their spelling. Rows that
    // begin with CONST declare a point first, because the same MOVETO gives PMOVE for a known
    // point and ZMOVE for a new name.
    expectBodies({
        {"grasp;", "GRASP;\r\nDELAY(1.0);\r\n"},
        {"RELEASE ;", "RELEASE;\r\n"},
        {"CONST home PT(1,2,3,4); END MOVETO home;", "PMOVE(home);\r\n"},
        {"MOVETO 100, 250.5, -30, 90;", "PMOVE(pt( 100, 250.5, -30, 90 ));\r\n"},
        {"MOVETO 120;", "ZMOVE( 120 );\r\n"},
        {"DMOVETO 0, 10, 0, 0;", "DPMOVE(< 0, 10, 0,0 >);\r\n"},
        {"GOTO again;", "BRANCH(again);\r\n"},
        {"Delay 2;", "DELAY(2.0);\r\n"},
        {"SPEED 50;", "PAYLOAD(50.0);\r\n"},
        {"LINEAR t;", "LINEAR(t);\r\n"},
        {"SETPORT 3, 1;", "WRITEO(3, 1);\r\n"},
        {"WAITPORT 2 UNTILGET 1 FOR 30 ANDGOTO nopart;", "WAITI( 2, 1, 30, nopart );\r\n"},
        {"! pallet loop\r\nGRASP;", "--  pallet loop\r\nGRASP;\r\nDELAY(1.0);\r\n"},
        // Edge cases of the values.
        {"MOVETO z;", "ZMOVE(z);\r\n"},
        {"DMOVETO z;", "DZMOVE(z);\r\n"},
        {"CONST p PT(1,2,3,4); END MOVETO p; DMOVETO p;", "PMOVE(p);\r\nDPMOVE(p);\r\n"},
        {"MOVETO 1, 2 3, 4, 5;", "PMOVE(pt( 1, 23, 4, 5 ));\r\n"},
        {"MOVETO -1,\r\n +2 . 5 ,.5, ;", "PMOVE(pt( -1, +2.5, .5,  ));\r\n"},
        {"DMOVETO 1, x, 3, 4;", "DPMOVE(< 1, x, 3,4 >);\r\n"},
        {"DMOVETO 5; GRASP;", "ZMOVE( 5 );\r\nGRASP;\r\nDELAY(1.0);\r\n"},
        {"DELAY 0.5;", "DELAY(0.5);\r\n"},
        {"DELAY -3;", "DELAY(-3.0);\r\n"},
        {"DELAY t;", "DELAY(t);\r\n"},
        {"LINEAR 7;", "LINEAR(7.0);\r\n"},
        {"speed 2.;", "PAYLOAD(2.);\r\n"},
        {"CONST p PT(1,2,3,4); END DELAY p;", "DELAY(p);\r\n"},
        {"GOTO 5;", "BRANCH(5);\r\n"},
        {"waitport 1 untilget 0 for 5;", "WAITI( 1, 0, 5 );\r\n"},
        {"WaitPort port UntilGet on For wait AndGoto Fail;", "WAITI( port, on, wait, Fail );\r\n"},
        {"SETPORT p, on;", "WRITEO(p, on);\r\n"},
    });
}

TEST(RobotCommands, JumpTargetsAreRecordedOnce) {
    auto result = translateProgram("Start: GOTO Start; GOTO later; GOTO Later;");
    // A failed translation stops the test here and prints its report, since the tables would then
    // say nothing useful.
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(mainBody(result), "Start:\r\nBRANCH(Start);\r\nBRANCH(later);\r\nBRANCH(Later);\r\n");
    // The definition `Start:` has entered START, which `GOTO Start` finds despite the different
    // case. `later` is entered as first written, and `Later` matches it, so two entries remain for
    // three jumps.
    EXPECT_EQ(LabelTable.words, (std::vector<Text>{"START", "later"}));

    // The label of WAITPORT is not recorded, and its values are not set.
    result = translateProgram("WAITPORT a UNTILGET b FOR c ANDGOTO nopart;");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    // Empty although the translation before left two labels: translateProgram starts from fresh
    // tables, and the label after ANDGOTO is not added.
    EXPECT_TRUE(LabelTable.isEmpty());
    // One entry each for a, b and c, which also shows that nopart is not taken for a variable.
    // Being an ASSERT, it ends the test before entries[2] could be read from a shorter table.
    ASSERT_EQ(variableTable.entries.size(), 3u);
    EXPECT_FALSE(variableTable.entries[2].defined);

    // SETPORT neither enters nor checks its values.
    result = translateProgram("SETPORT a, b;");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    // The three variables of the previous translation are gone, and a and b have not been entered.
    EXPECT_TRUE(variableTable.isEmpty());
}

TEST(RobotCommands, EveryMessageAtItsPosition) {
    // Each row holds a source, the full message and the beginning of the source text at the
    // reported position. That position is the symbol found in place of the expected one: `GRASP
    // RELEASE;` is reported at `RELEASE;`. For a type error it is the offending name itself. Where
    // the source ends too early the text found is "#". Two rows show the difference between the
    // moves: `DMOVETO 1, 2 3, 4;` fails at the 3 because its values are whole symbols, whereas
    // MOVETO joins `2 3` into 23.
    expectErrorsAt({
        {"GRASP RELEASE;", "Regola r_Grasp : Manca il ; di chiusura", "RELEASE;"},
        {"RELEASE GRASP;", "Regola r_release : Atteso un ; di chiusura", "GRASP;"},
        {"MOVETO z GRASP;", "Regola r_Moveto: atteso un ; per finire la frase ", "GRASP;"},
        {"DMOVETO z GRASP;", "Regola r_Moveto: atteso un ; per finire la frase ", "GRASP;"},
        {"MOVETO 1 GRASP;", "Regola r_Moveto: Atteso un ; ", "GRASP;"},
        {"MOVETO 1, x, 3, 4;",
         "Regola r_Moveto: I tre parametri devono essere separati da virgola ", "x, 3"},
        {"MOVETO 1, 2, 3;", "Regola r_Moveto: Attesa una virgola prima del 4\xf8 parametro ", ";"},
        {"MOVETO 1, 2, 3, 4, 5;", "Regola r_Moveto: La Lista parametri termina con ; ", ", 5;"},
        {"DMOVETO 1 2, 3;", "Regola r_DMoveto: Atteso un ; ", "2, 3;"},
        {"DMOVETO 1, 2 3, 4;",
         "Regola r_DMoveto: I tre parametri devono essere separati da virgola ", "3, 4;"},
        {"DMOVETO 1, 2, 3;", "Regola r_DMoveto: Attesa una virgola prima del 4\xf8 parametro ",
         ";"},
        {"DMOVETO 1, 2, 3, 4, 5;", "Regola r_DMoveto: La Lista parametri termina con ; ", ", 5;"},
        {"x := 1; MOVETO x;",
         "Regola r_Moveto : Inferenza Tipi --> La variabile x \x8a gi\x85 stata usata con tipo "
         "diverso",
         "x;"},
        {"CONST k 1; END DMOVETO k;",
         "Regola r_DMoveto : Inferenza Tipi --> La variabile k \x8a gi\x85 stata usata con tipo "
         "diverso",
         "k;"},
        {"GOTO a b;", "Regola r_Goto: Manca un ; dopo GOTO ", "b;"},
        {"DELAY 1 2;", "Regola Delay --> Manca un ;", "2;"},
        {"LINEAR 1 2;", "Regola Delay --> Manca un ;", "2;"},
        {"SPEED 1 2;", "Regola Speed --> Manca un ;", "2;"},
        {"SETPORT 3 1;", "Manca un parametro a SetPort", "1;"},
        {"SETPORT 3, 1 2;", "Regola SetPort --> Manca un ;", "2;"},
        {"CONST p PT(1,2,3,4); END WAITPORT p UNTILGET 1 FOR 2;",
         "Inferenza Tipi : Regola r_WaitPort -->  La variabile p non pu\xa2 essere di tipo POINT ",
         "p UNTILGET"},
        {"CONST p PT(1,2,3,4); END WAITPORT 1 UNTILGET p FOR 2;",
         "Inferenza Tipi : Regola r_WaitPort -->  La variabile p non pu\xa2 essere di tipo POINT ",
         "p FOR"},
        {"WAITPORT 1 UNTIL 0 FOR 5;",
         "Regola r_WaitPort --> Manca o irriconoscibile la parola chiave  UNTILGET ", "UNTIL 0"},
        {"WAITPORT 1 UNTILGET 0 TO 5;",
         "Regola r_WaitPort --> Manca o irriconoscibile la  parola chiave FOR", "TO 5"},
        {"WAITPORT 1 UNTILGET 0 FOR 5 ANDGOTO 7;",
         "Regola r_WaitPort --> L'etichetta cui saltare deve cominciare con un carattere", "7;"},
        {"WAITPORT 1 UNTILGET 0 FOR 5 GRASP;", "Regola r_WaitPort --> Manca ;", "GRASP;"},
        {"WAITPORT 1 UNTILGET 0 FOR 5 ANDGOTO out", "Regola r_WaitPort --> Manca ;", "#"},
        {"GRASP", "Regola r_Grasp : Manca il ; di chiusura", "#"},
    });
}

}  // namespace
}  // namespace pelorin
