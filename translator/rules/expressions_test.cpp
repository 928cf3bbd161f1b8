/*
 * Translates whole small programs and checks what r_espr writes, where it stops and which names it
 * leaves in the variable table. Expression cases become the right side of an assignment, so the
 * copied text is read back from the SETC line of the main body. Error cases name the message and
 * the source text standing at the error position. The inference tests read the global
 * variableTable after a run, and so rely on it holding the names of that run alone.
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

struct ExpressionCase {
    const char* source;  // the right side of "x := ... ;"
    const char* text;    // what SETC shows of it
};

// Names keep the case of the source, while functionCall writes its own words: portstatus becomes
// TESTI, FromPt becomes FROMPT. In "a + (b) * c" the loop of r_espr ignores the answer of
// readOperand, so "* c" still follows the group; a group standing first would end the expression.
// The f case passes because f is taken as a unary operator: as a plain name it would end the
// expression at its "(".
TEST(Expressions, CopiedWithoutBlanksInSourceOrder) {
    const ExpressionCase cases[] = {
        {"a + 2 * b", "a+2*b"},
        {"2 * (a + b)", "2*(a+b)"},
        {"sin( x )", "sin(x)"},
        {"Sin(X)", "Sin(X)"},
        {"x ^ 2 / Cos(y) + 1", "x^2/Cos(y)+1"},
        {"portstatus(1, 3)", "TESTI(1,3)"},
        {"FROMPT(k)", "FROMPT(k)"},
        {"FromPt(PORTSTATUS(a, b))", "FROMPT(TESTI(a,b))"},
        {"-5", "-5"},
        {"-7", "-7"},
        {"3.25", "3.25"},
        {"1 + sin(x)", "1+sin(x)"},
        {"a + (b) * c", "a+(b)*c"},
        {"a - 1", "a-1"},
        {"a +\r\n   b", "a+b"},
        {"f(asin(acos(atan(tan(ln(aln(cos(z))))))))", "f(asin(acos(atan(tan(ln(aln(cos(z))))))))"},
        {")", ")"},  // any symbol stands as an operand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = translateProgram(std::string("x := ") + c.source + ";");
        ASSERT_EQ(result.exitCode, 0) << result.report;
        // The whole body is compared, so stray text before or after the SETC line fails too.
        EXPECT_EQ(mainBody(result), std::string("SETC(x,") + c.text + ");\r\n\r\n");
    }
}

// The third text of a case shows how far the scanner had moved. A type conflict is reported before
// the name is accepted, so the text begins with the name. PORTSTATUS(1) is counted after its ")"
// is accepted and stops at ";", but FROMPT() is refused while ")" is still current, hence ");".
// The blank after "invece di 1 " is added by functionCall to a counted number; the "0" of an empty
// list has none.
TEST(Expressions, EveryMessageAtItsPosition) {
    expectErrorsAt({
        {"x := (a + b;", "Regola r_espr : Attesa la parentesi )", ";"},
        {"x := sin x;", "Regola r_espr : Attesa ( dopo l'operatore unario", "x;"},
        {"x := sin(x;",
         " Regola r_espr : L'argomento dell'operatore unario deve essere terminato con una "
         "parentesi",
         ";"},
        {"x := portstatus 1;", "Regola r_espr ramo Func_call : Attesa una  parentesi ( ", "1;"},
        {"x := portstatus(1, 2;",
         "Regola r_espr ramo Func_call : Attesa una  parentesi di chiusura dopo gli argomenti ",
         ";"},
        // The count is checked once the ")" is consumed.
        {"x := PORTSTATUS(1);",
         "Regola r_espr ramo Func_call :  La funzione dovrebbe essere chiamata con 2 parametri  "
         "invece di 1 ",
         ";"},
        {"x := FROMPT(a, b);",
         "Regola r_espr ramo Func_call :  La funzione dovrebbe essere chiamata con 1 parametri  "
         "invece di 2 ",
         ";"},
        {"x := FROMPT();",
         "Regola r_espr ramo Func_call :  La funzione dovrebbe essere chiamata con 1 parametri  "
         "invece di 0",
         ");"},
        {"CONST K 5; END x := 2 * K + 1;",
         "Inferenza Tipi : Conflitto di Tipi in r_espr -->variabile K", "K + 1;"},
        {"CONST P PT(1,2,3,4); END x := FROMPT(P);",
         "Inferenza Tipi : Conflitto di Tipi in r_espr -->variabile P", "P);"},
        // Nothing is looked for after a group or a call: the caller finds the operator.
        {"x := (a + b) * 2;", "Regola r_Assignment --> L'espressione deve essere terminata da ;",
         "* 2;"},
        {"x := sin(x) + 1;", "Regola r_Assignment --> L'espressione deve essere terminata da ;",
         "+ 1;"},
        // A sign before a name is a number that goes wrong in the scanner.
        {"x := sin(x)+a;", "Kesmo-ps-numero --> Numero non corretto ", ""},
        {"x := -y;", "Kesmo-ps-numero --> Numero non corretto ", ""},
    });
}

TEST(Expressions, OperandNamesBecomeRealsOnce) {
    // The assignment enters x, then r_espr enters a. A finds that entry with type real, so nothing
    // is added; b arrives through functionCall, which calls r_espr for each argument.
    const auto result = translateProgram("x := a + A * portstatus(b, 1);");
    ASSERT_EQ(result.exitCode, 0) << result.report;
    ASSERT_EQ(variableTable.entries.size(), 3u);  // x, a (A is the same name), b
    EXPECT_EQ(variableTable.entries[1].name, "a");
    EXPECT_FALSE(variableTable.entries[1].defined);
    EXPECT_EQ(variableTable.entries[1].type, TypeCode::real);
    EXPECT_EQ(variableTable.entries[2].name, "b");
}

// How each rule enters a new name, and what it requires of a known one.
struct InferenceCase {
    const char* source;
    const char* name;
    // True where the rule gives the name a value, as := and FOR do; false where it only reads it.
    bool defined;
    TypeCode type;
};

TEST(TypeInference, NewNamesEnteredByEachRule) {
    const InferenceCase cases[] = {
        {"x := n + 1;", "n", false, TypeCode::real},
        {"IF n > 1 THEN GRASP; ENDIF", "n", false, TypeCode::real},
        {"n := 1;", "n", true, TypeCode::real},
        {"FOR n = 1 TO 2 GRASP; ENDFOR", "n", true, TypeCode::real},
        {"run n;", "n", false, TypeCode::real},
        {"MOVETO n;", "n", false, TypeCode::real},
        {"DMOVETO n;", "n", false, TypeCode::real},
        {"DELAY n;", "n", false, TypeCode::real},
        {"LINEAR n;", "n", false, TypeCode::real},
        {"SPEED n;", "n", false, TypeCode::real},
        {"WAITPORT n UNTILGET 1 FOR 2;", "n", false, TypeCode::real},
        {"WAITPORT 1 UNTILGET n FOR 2;", "n", false, TypeCode::real},
        {"WAITPORT 1 UNTILGET 2 FOR n;", "n", false, TypeCode::real},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = translateProgram(c.source);
        ASSERT_EQ(result.exitCode, 0) << result.report;
        // Starts as the opposite of the expected value, so a lookup that left it untouched would
        // fail the check below.
        bool defined = !c.defined;
        TypeCode type = TypeCode::untyped;
        ASSERT_TRUE(variableTable.lookup(c.name, defined, type));
        EXPECT_EQ(defined, c.defined);
        EXPECT_EQ(type, c.type);
    }
}

// Only the exit code is checked: a case shows that no type rule stops it, not what it is
// translated to.
TEST(TypeInference, KnownNamesAcceptedWhereAnyTypeMayStand) {
    const char* accepted[] = {
        "CONST K 5; END run K;",              // call arguments are not checked
        "CONST P PT(1,2,3,4); END DELAY P;",  // nor DELAY, LINEAR and SPEED values
        "CONST K 5; END WAITPORT K UNTILGET K FOR K;",
        "SUBR s PARAMETER c; FOR c = 1 TO 2 GRASP; ENDFOR ENDSUBR",  // an untyped parameter
        "CONST c 5; END FOR c = 1 TO 2 GRASP; ENDFOR",               // declared, so defined
        "c := 0; FOR c = 1 TO 2 GRASP; ENDFOR",
        "CONST p PT(1,2,3,4); END MOVETO p; DMOVETO p;",
    };
    for (const char* source : accepted) {
        SCOPED_TRACE(source);
        const auto result = translateProgram(source);
        EXPECT_EQ(result.exitCode, 0) << result.report;
    }
}

// FOR refuses c after "x := c + 1" because reading entered it as real but not defined; after "c :=
// 0" the same loop is accepted above. An untyped parameter may count a FOR, yet a comparison
// refuses it. The first MOVETO z enters z as real, so the second one stops. In the messages the
// blank after a \x escape also ends it: without the blank, the e of "essere" would be read as
// another hex digit.
TEST(TypeInference, KnownNamesOfTheWrongType) {
    expectErrorsAt({
        {"CONST p PT(1,2,3,4); END x := p;",
         "Inferenza Tipi : Conflitto di Tipi in r_espr -->variabile p", "p;"},
        {"CONST p PT(1,2,3,4); END IF p > 1 THEN GRASP; ENDIF",
         " INFERENZA TIPI : Conflitto tra variabili  in regola r_Comparazione: variabile p",
         "p > 1"},
        {"SUBR s PARAMETER a; IF a > 1 THEN GRASP; ENDIF ENDSUBR",
         " INFERENZA TIPI : Conflitto tra variabili  in regola r_Comparazione: variabile a",
         "a > 1"},
        {"x := c + 1; FOR c = 1 TO 3 GRASP; ENDFOR", "Regola r_Assignment: puo` essere solo real",
         "c = 1"},
        {"x := 1; MOVETO x;",
         "Regola r_Moveto : Inferenza Tipi --> La variabile x \x8a gi\x85 stata usata con tipo "
         "diverso",
         "x;"},
        {"MOVETO z; MOVETO z;",
         "Regola r_Moveto : Inferenza Tipi --> La variabile z \x8a gi\x85 stata usata con tipo "
         "diverso",
         "z;\r\n#"},
        {"x := 1; DMOVETO x;",
         "Regola r_DMoveto : Inferenza Tipi --> La variabile x \x8a gi\x85 stata usata con tipo "
         "diverso",
         "x;"},
        {"CONST p PT(1,2,3,4); END WAITPORT 1 UNTILGET 1 FOR p;",
         "Inferenza Tipi : Regola r_WaitPort -->  La variabile p non pu\xa2 essere di tipo POINT ",
         "p;"},
        {"x := q; MOVETO q;",
         "Regola r_Moveto : Inferenza Tipi --> La variabile q \x8a gi\x85 stata usata con tipo "
         "diverso",
         "q;"},
    });
}

// Each "(" is one more r_espr called from readOperand, so this source asks for 200000 nested
// calls. The guardStack call at the entry of r_espr has to turn that into a reported error with
// exit code 202 instead of a crash.
TEST(Expressions, DeepNestingEndsWithTheStackError) {
    const std::string depth(200000, '(');
    const std::string closing(200000, ')');
    const auto result = translateProgram("x := " + depth + "1" + closing + ";");
    EXPECT_EQ(result.exitCode, 202);
    EXPECT_NE(result.report.find("Runtime error 202"), std::string::npos)
        << result.report.substr(0, 200);
}

// The other side of the limit: a stack guard strict enough to refuse 300 levels fails here. The
// operator sits in the innermost group, so the loop of r_espr is tried at full depth.
TEST(Expressions, NestingWithinTheStackIsTranslated) {
    const std::string depth(300, '(');
    const std::string closing(300, ')');
    const auto result = translateProgram("x := " + depth + "a+1" + closing + ";");
    ASSERT_EQ(result.exitCode, 0) << result.report.substr(0, 200);
    EXPECT_EQ(mainBody(result), "SETC(x," + depth + "a+1" + closing + ");\r\n\r\n");
}

}  // namespace
}  // namespace pelorin
