// The findings for tools: each error at the place of the screen's marker, each
// unresolved call at its first call, in the forms editors read.
#include "translator/frontend/findings.h"

#include <gtest/gtest.h>

#include "translator/frontend/translate_text.h"

namespace pelorin {
namespace {

struct FindingCase {
    const char* source;
    const char* findings;  // what standard error shows
};

TEST(Findings, EachErrorAndUnresolvedCallAtItsLineAndColumn) {
    const FindingCase cases[] = {
        // The head, with CR LF line ends.
        {"DEMO;\r\nGRASP;\r\n#", "t.src:1:5: error: Regola r_prog: Atteso : \n"},
        // LF-only and CR-only line ends.
        {"DEMO:\nx := ;\n#",
         "t.src:3:1: error: Regola r_Assignment --> L'espressione deve essere terminata da ;\n"},
        {"DEMO:\rGRASP;\r  x := 1\r#",
         "t.src:4:1: error: Regola r_Assignment --> L'espressione deve essere terminata da ;\n"},
        // The scanner's error, at the number that caused it.
        {"DEMO:\r\nx := 12a;\r\n#", "t.src:2:6: error: Kesmo-ps-numero --> Numero non corretto \n"},
        {"DEMO:\r\nSUBR S\r\nGRASP;\r\n#",
         "t.src:3:1: error: Regola r_subr --> Dopo il nome della subroutine ci vuole un ;\n"},
        {"DEMO:\r\nFOR i := 1 TO 3 GRASP; ENDFOR\r\n#",
         "t.src:2:7: error: Regola r_Statement: Atteso un =\n"},
        // A type error; the message in UTF-8.
        {"DEMO:\r\nCONST P PT(1,2,3,4); END\r\n  P := 1;\r\n#",
         "t.src:3:3: error: Regola r_Assignment --> Inferenza dei tipi: conflitto fra tipi; la "
         "variabile P \u00e8 gi\u00e0 stata usata con tipo diverso \n"},
        // Every unresolved name and count, once, at its first call.
        {"DEMO:\r\nFOO;\r\nBAR a;\r\nSUBR BAR PARAMETER a, b;\r\nENDSUBR\r\nBAR x;\r\n  FOO b;\r\n"
         "  BAR a, b;\r\n#",
         "t.src:2:1: warning: --FOO --> non esiste; controllare la scrittura del nome\n"
         "t.src:3:1: warning: BAR  chiamata con 1 parametri invece di 2\n"
         "t.src:7:3: warning: --FOO --> non esiste; controllare la scrittura del nome\n"},
        {"DEMO:\r\nSUBR S; ENDSUBR\r\nS;\r\n#", ""},
    };
    for (const FindingCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(translateText(c.source, "t.src").findings, c.findings);
    }
}

TEST(Findings, PlacesCountCharactersAndEveryKindOfLineEnd) {
    const std::string text = "ab\r\ncd\ref\ngh";
    const struct {
        std::size_t offset, line, column;
    } places[] = {{0, 1, 1}, {2, 1, 3},  {3, 1, 3},  {4, 2, 1}, {6, 2, 3},
                  {7, 3, 1}, {10, 4, 1}, {12, 4, 3}, {99, 4, 3}};
    for (const auto& p : places) {
        const SourcePlace place = placeOf(text, p.offset);
        EXPECT_EQ(place.line, p.line) << p.offset;
        EXPECT_EQ(place.column, p.column) << p.offset;
    }
}

}  // namespace
}  // namespace pelorin
