// Statements: dispatch, assignments, calls, labels, comments.

#include "translator/rules/rules_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin::testing {
namespace {

using StatementsTest = TranslationTest;

// The two symbols after the name decide. In "x : y;" the ":" is not followed by "=", so it becomes
// a label and then a call, while "x : = 1;" is an assignment despite the space. An assignment ends
// in two line breaks because r_Assignment adds kBreakText after its closing line.
TEST_F(StatementsTest, StatementsAreTranslated) {
    expectTranslations({
        {"speed1 := v * 2 ;", "SETC(speed1,v*2);\r\n\r\n"},
        {"x : = 1;", "SETC(x,1);\r\n\r\n"},
        {"PICKUP ;", "PICKUP;\r\n"},
        {"place a, 3 ;", "place (a,3);\r\n"},
        {"place\r\n  a ,\r\n  b;", "place (a,b);\r\n"},
        {"Start:", "Start:\r\n"},
        {"x : y;", "x:\r\ny;\r\n"},
        {"! pallet loop", "--  pallet loop\r\n"},
        {"!first\nsecond\r\npick;", "-- first   second\r\npick;\r\n"},
        {"pick;! end # pick;", "pick;\r\n--  end \r\n"},
    });
}

// The limit applies to the comment's own text, so with "-- " in front the line has 258 characters.
// The 45 characters left over must be dropped, not read as a statement.
TEST_F(StatementsTest, ALongCommentIsCutTo255Characters) {
    const std::string comment(300, 'c');
    const TranslationResult result = translateText(program("!" + comment + "\r\npick;"));
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(mainBody(result.output), "-- " + comment.substr(0, 255) + "\r\npick;\r\n");
}

// The names a0 to a99 with their commas make 20 + 270 + 99 = 389 characters, so the test fails if
// r_Call gathers its arguments in a 255-character text.
TEST_F(StatementsTest, ALongArgumentListIsKeptWhole) {
    std::string arguments = "a0";
    std::string expected = "a0";
    for (int i = 1; i < 100; ++i) {
        arguments += ", a" + std::to_string(i);
        expected += ",a" + std::to_string(i);
    }
    const TranslationResult result = translateText(program("run " + arguments + ";"));
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(mainBody(result.output), "run (" + expected + ");\r\n");
    EXPECT_TRUE(CalledTable.containsPair("run", 100));
}

TEST_F(StatementsTest, CallArgumentsThatAreNewNamesBecomeReals) {
    ASSERT_EQ(translateText(program("CONST P PT(1,2,3,4); END\r\nrun a, 5, P, b; run;")).exitCode,
              0);
    // P has its entry from CONST and 5 does not start with a letter, so enterArgument adds just a
    // and b, after P.
    ASSERT_EQ(variableTable.entries.size(), 3U);
    EXPECT_EQ(variableTable.entries[1].name, "a");
    EXPECT_EQ(variableTable.entries[1].type, TypeCode::real);
    EXPECT_FALSE(variableTable.entries[1].defined);
    EXPECT_EQ(variableTable.entries[2].name, "b");
    EXPECT_EQ(CalledTable.entries.size(), 2U);
    EXPECT_TRUE(CalledTable.containsPair("run", 4));
    EXPECT_TRUE(CalledTable.containsPair("run", 0));
}

TEST_F(StatementsTest, AssignmentTargetsAreDefinedReals) {
    ASSERT_EQ(translateText(program("x := 1; X := 2;")).exitCode, 0);
    // Names match in any case: X finds the entry of x, which is real already, so there is neither
    // a second entry nor a type conflict.
    ASSERT_EQ(variableTable.entries.size(), 1U);
    EXPECT_TRUE(variableTable.entries[0].defined);
    EXPECT_EQ(variableTable.entries[0].type, TypeCode::real);
}

TEST_F(StatementsTest, ALabelEchoesTheBodySoFarAndIsRecordedOnceInUpperCase) {
    const TranslationResult result = translateText(program("pick;\r\nhere:\r\nthere: Here:"));
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(mainBody(result.output), "pick;\r\nhere:\r\nthere:\r\nHere:\r\n");
    // r_Label reports the whole body each time, so three labels give three copies, each starting
    // with this head and one label longer than the last.
    const std::string head = "T: SUBR;    -- Main\npick;\n";
    EXPECT_EQ(result.report,
              head + "here:\n" + head + "here:\nthere:\n" + head + "here:\nthere:\nHere:\n");
    EXPECT_EQ(LabelTable.words, (std::vector<Text>{"HERE", "THERE"}));
}

TEST_F(StatementsTest, Errors) {
    const std::string conflict =
        "Regola r_Assignment --> Inferenza dei tipi: conflitto fra tipi; la variabile ";
    // In code page 437 these bytes are e and a with a grave accent. A hex digit right after an
    // escape would be read as part of it; here a space ends both.
    const std::string usedOtherwise = " \x8A gi\x85 stata usata con tipo diverso ";
    // Neither constant is a real, so both stop the assignment. The message spells the name as the
    // assignment does, k, not as the declaration does, K.
    for (const char* declaration : {"CONST K 5; END", "CONST K PT(1,2,3,4); END"}) {
        SCOPED_TRACE(declaration);
        const std::string marked = "T:\r\n" + std::string(declaration) + "\r\n@k := 1;\r\n#";
        expectErrors({{marked.c_str(), (conflict + "k" + usedOtherwise).c_str()}});
    }
    // A first argument must start with a letter, so "run 5;" stops at the 5, although a later one
    // may be a number, as in "place a, 3 ;".
    expectErrors({
        {"T: SUBR s PARAMETER p; @p := 1; ENDSUBR#", (conflict + "p" + usedOtherwise).c_str()},
        {"T: x @= 5;#", "Regola r_Call: Atteso un punto e virgola"},
        {"T: run @5;#", "Regola r_Call: Atteso un punto e virgola"},
        {"T: run a, b\r\n@c;#", "Regola r_Call:  Atteso un ; in questa posizione "},
        {"T: run a, b@#", "Regola r_Call:  Atteso un ; in questa posizione "},
        {"T: x @+ = 1;#", "Regola r_Assignment --> Atteso un : "},
        {"T: x := 1 @2;#", "Regola r_Assignment --> L'espressione deve essere terminata da ;"},
        {"T: x := 1@#", "Regola r_Assignment --> L'espressione deve essere terminata da ;"},
        // Within a loop body only the first symbol after the name decides.
        {"T: FOR k = 1 TO 2 GRASP; here: @GRASP; ENDFOR#",
         "Regola r_Assignment --> Il : deve essere seguito da ="},
        {"T: FOR k = 1 TO 2 GRASP; @5 := 1; ENDFOR#",
         "Regola r_Assignment --> Atteso un identificatore "},
    });
}

}  // namespace
}  // namespace pelorin::testing
