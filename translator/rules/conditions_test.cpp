/*
 * Translates small programs and checks the condition of an IF from three sides. The text of the
 * COMPC line is compared inside the whole main body. The entry made for the name is read from
 * variableTable after the run. Bad conditions are matched by message and by the source text where
 * the error lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "translator/rules/translation_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

using testing::expectErrorsAt;
using testing::mainBody;
using testing::reportedMessage;
using testing::textAtError;
using testing::translateProgram;

// Frame for a program with one IF: its labels are L0 and L1, and the blank before BRANCH is what
// r_IF writes for an ELSE part without statements.
std::string translatedIf(const std::string& condition) {
    return "COMPC(" + condition +
           ",L0);\r\n BRANCH(L1);\r\nL0:\r\nGRASP;\r\nDELAY(1.0);\r\nL1:\r\n";
}

TEST(Conditions, NameSignAndExpressionEachAfterABlank) {
    // Two rules give the two leading blanks: r_IF opens the condition with one, r_Comparazione
    // puts one before the name. Blanks within the expression vanish: n + 1 becomes n+1.
    const struct {
        const char* condition;
        const char* text;
    } cases[] = {
        {"x > 5", "  x > 5"},
        {"count = n + 1", "  count = n+1"},
        {"X < (a - 1)", "  X < (a-1)"},
        {"y<-2", "  y < -2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const auto result =
            translateProgram(std::string("IF ") + c.condition + " THEN GRASP; ENDIF");
        ASSERT_EQ(result.exitCode, 0) << result.report;
        EXPECT_EQ(mainBody(result), translatedIf(c.text));
    }
}

TEST(Conditions, TheNameIsOneRealWhateverItsCase) {
    const auto result = translateProgram("IF COUNT > 1 THEN count := 2; ENDIF");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    ASSERT_EQ(variableTable.entries.size(), 1u);
    EXPECT_EQ(variableTable.entries[0].name, "COUNT");
    // The condition enters COUNT as not defined, and the assignment in the THEN part leaves both
    // this flag and the first spelling unchanged.
    EXPECT_FALSE(variableTable.entries[0].defined);
    EXPECT_EQ(variableTable.entries[0].type, TypeCode::real);
}

TEST(Conditions, EveryMessageAtItsPosition) {
    expectErrorsAt({
        {"IF 5 < x THEN GRASP; ENDIF", "Regola r_Comparazione --> Conflitto fra tipi", "5 < x"},
        {"IF (x) < 1 THEN GRASP; ENDIF", "Regola r_Comparazione --> Conflitto fra tipi", "(x)"},
        {"IF x * 5 THEN GRASP; ENDIF",
         " Regola r_Comparazione: Tale operatore di confronto non \x8a ammesso ", "* 5"},
        // Two-character signs do not exist: the second character is the expression.
        {"IF x >= 5 THEN GRASP; ENDIF", "Regola r_IF: Atteso un THEN ", "5 THEN"},
        {"IF x <> 5 THEN GRASP; ENDIF", "Regola r_IF: Atteso un THEN ", "5 THEN"},
        {"CONST p PT(1,2,3,4); END IF p > 1 THEN GRASP; ENDIF",
         " INFERENZA TIPI : Conflitto tra variabili  in regola r_Comparazione: variabile p",
         "p > 1"},
        {"CONST k 4; END IF k > 1 THEN GRASP; ENDIF",
         " INFERENZA TIPI : Conflitto tra variabili  in regola r_Comparazione: variabile k",
         "k > 1"},
        {"IF x > (1 THEN GRASP; ENDIF", "Regola r_espr : Attesa la parentesi )", "THEN"},
    });
}

}  // namespace
}  // namespace pelorin
