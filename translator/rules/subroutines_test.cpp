// Subroutine definitions.

#include "translator/rules/rules_test_support.h"
#include "translator/tables/tables.h"

namespace pelorin::testing {
namespace {

using SubroutinesTest = TranslationTest;

// Must stay equal to the 32 dashes that r_subr writes; the rule has its own constant, so a change
// there has to be repeated here.
const std::string kDashes(32, '-');

// Builds the expected text of one definition. The head gets its line break here, but the body must
// bring its own, since END follows it directly; an empty body therefore puts END on the line after
// the head. The two empty strings at the end stand for the last two of the three breaks r_subr
// writes.
std::string definition(std::string_view name, std::string_view head, std::string_view body) {
    return crlfLines({"", kDashes, "--   Sottoprogramma " + std::string(name), kDashes}) +
           std::string(head) + "\r\n" + std::string(body) +
           crlfLines({"END;  -- " + std::string(name), "", ""});
}

TEST_F(SubroutinesTest, DefinitionExampleIsTranslatedByteForByte) {
    const TranslationResult result =
        translateText(program("SUBR Presa PARAMETER A, B;\r\n  pick;\r\nENDSUBR"));
    ASSERT_EQ(result.exitCode, 0) << result.report;
    EXPECT_EQ(mainBody(result.output), crlfLines({
                                           "",
                                           kDashes,
                                           "--   Sottoprogramma Presa",
                                           kDashes,
                                           "Presa: SUBR(A,B);",
                                           "pick;",
                                           "END;  -- Presa",
                                           "",
                                           "",
                                       }));
}

// Keywords match in any case, while names keep the spelling of the source. Definitions do not
// nest: inside a body, "SUBR;" is translated as a call of something named SUBR.
TEST_F(SubroutinesTest, HeadsAndBodies) {
    expectTranslations({
        {"SUBR Presa; ENDSUBR", definition("Presa", "Presa: SUBR;", "")},
        {"subr Presa parameter a,b , c; endsubr", definition("Presa", "Presa: SUBR(a,b,c);", "")},
        {"SUBR S;\r\n x := 1;\r\n here:\r\n go a;\r\n SUBR;\r\nEndSubr",
         definition("S", "S: SUBR;", "SETC(x,1);\r\n\r\nhere:\r\ngo (a);\r\nSUBR;\r\n")},
    });
}

TEST_F(SubroutinesTest, EachNameAndCountIsRecordedOnce) {
    ASSERT_EQ(translateText(program("SUBR s PARAMETER a; ENDSUBR SUBR S PARAMETER a, b; ENDSUBR\r\n"
                                    "SUBR s PARAMETER c, d; ENDSUBR SUBR none; ENDSUBR"))
                  .exitCode,
              0);
    // An entry is a name together with its count. Of the four definitions, "s" with 2 parameters
    // equals the earlier "S" with 2, since case is ignored, so three entries remain and the first
    // spelling stays.
    ASSERT_EQ(SubroutineTable.entries.size(), 3U);
    EXPECT_EQ(SubroutineTable.entries[0].name, "s");
    EXPECT_EQ(SubroutineTable.entries[0].paramCount, 1);
    EXPECT_EQ(SubroutineTable.entries[1].name, "S");
    EXPECT_EQ(SubroutineTable.entries[1].paramCount, 2);
    EXPECT_EQ(SubroutineTable.entries[2].name, "none");
    EXPECT_EQ(SubroutineTable.entries[2].paramCount, 0);
}

TEST_F(SubroutinesTest, ParametersAreKnownUntypedUnlessDeclaredBefore) {
    ASSERT_EQ(translateText(program("VAR A; END SUBR S PARAMETER A, B; ENDSUBR")).exitCode, 0);
    ASSERT_EQ(variableTable.entries.size(), 2U);
    EXPECT_EQ(variableTable.entries[0].type, TypeCode::real);
    EXPECT_TRUE(variableTable.entries[0].defined);
    EXPECT_EQ(variableTable.entries[1].name, "B");
    // Untyped is not real, so an assignment to such a parameter stops in r_Assignment with the
    // type conflict. A, declared by VAR before, keeps its type and its defined flag.
    EXPECT_EQ(variableTable.entries[1].type, TypeCode::untyped);
    EXPECT_FALSE(variableTable.entries[1].defined);
}

// The parameter loop goes on only after a comma, so "A B" ends the list after A and the missing
// ";" is reported at B. The body loop ends at the first symbol that neither starts a statement nor
// is a letter, such as the 5 or the end of the text, and ENDSUBR is demanded there.
TEST_F(SubroutinesTest, Errors) {
    expectErrors({
        {"T: SUBR Presa PARAMETER A @B; ENDSUBR#",
         "Regola r_subr --> Alla fine della lista dei  parametri ci vuole un ;"},
        {"T: SUBR Presa PARAMETER A, B @ENDSUBR#",
         "Regola r_subr --> Alla fine della lista dei  parametri ci vuole un ;"},
        {"T: SUBR S @pick; ENDSUBR#",
         "Regola r_subr --> Dopo il nome della subroutine ci vuole un ;"},
        {"T: SUBR S; pick;\r\n@#", "Regola r_Subr : Atteso ENDSUBR"},
        {"T: SUBR S; pick; @5 ENDSUBR#", "Regola r_Subr : Atteso ENDSUBR"},
        // A misspelt ENDSUBR is a call.
        {"T: SUBR S; pick; END@#", "Regola r_Call: Atteso un punto e virgola"},
    });
}

}  // namespace
}  // namespace pelorin::testing
