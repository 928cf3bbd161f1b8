// Where the rules note the names they meet, and the positions they give the
// tables' entries: the first character of each name, as the scanner found it.

#include "translator/tables/source_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/frontend/findings.h"
#include "translator/frontend/translate_text.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

// Indexed by the number of a MarkKind, so the order must follow that enumeration, with one text
// for each kind.
const char* const kKinds[] = {"program",       "subroutineBegin", "subroutine", "parameter",
                              "subroutineEnd", "label",           "call",       "jump",
                              "name"};

// Turns an offset into line:column, both counted from 1.
std::string placeText(const std::string& source, std::size_t position) {
    const SourcePlace place = placeOf(source, position);
    return std::to_string(place.line) + ":" + std::to_string(place.column);
}

// The marks of a recorded translation, as "kind name@line:column".
std::vector<std::string> marksOf(const std::string& source) {
    sourceMarks.recording = true;
    translateText(source);
    // The flag is global and is switched off again so that later translations do not record; the
    // marks must outlive the switch, as they are read after it. The result is ignored, so a source
    // that stops with an error still shows its marks.
    sourceMarks.recording = false;
    std::vector<std::string> shown;
    for (const SourceMark& mark : sourceMarks.marks) {
        shown.push_back(std::string(kKinds[static_cast<int>(mark.kind)]) + " " + mark.name + "@" +
                        placeText(source, mark.position));
    }
    return shown;
}

// The positions expected below are counted in this text, so changing a line moves them: in "
// there: GOTO there;" the label is at column 3 and the jump at column 15.
const std::string kProgram =
    "DEMO:\r\n"
    "CONST home PT(1,2,3,4); k 5; END\r\n"
    "VAR n; END\r\n"
    "SUBR pick PARAMETER a, b;\r\n"
    "  there: GOTO there;\r\n"
    "ENDSUBR\r\n"
    "n := n + m;\r\n"
    "MOVETO home; DELAY t; SETPORT p, 1;\r\n"
    "IF n > 1 THEN pick n, 2; ENDIF\r\n"
    "FOR i = 1 TO 3 WAITPORT 1 UNTILGET v FOR 2 ANDGOTO there; ENDFOR\r\n"
    "#";

// Marks come in reading order, one for each use, so n appears several times. Names in CONST and
// VAR get none: home is first marked at its MOVETO.
TEST(SourceMarks, EveryNameTheRulesMeetIsNotedAtItsFirstCharacter) {
    EXPECT_EQ(marksOf(kProgram),
              (std::vector<std::string>{"program DEMO@1:1",    "subroutineBegin SUBR@4:1",
                                        "subroutine pick@4:6", "parameter a@4:21",
                                        "parameter b@4:24",    "label there@5:3",
                                        "jump there@5:15",     "subroutineEnd ENDSUBR@6:1",
                                        "name n@7:1",          "name n@7:6",
                                        "name m@7:10",         "name home@8:8",
                                        "name t@8:20",         "name p@8:31",
                                        "name n@9:4",          "call pick@9:15",
                                        "name n@9:20",         "name i@10:5",
                                        "name v@10:36",        "jump there@10:52"}));
}

// Each name has one entry, placed where it was first met: home keeps 2:7, not its use at 8:8,
// while the undeclared m gets 7:10.
TEST(SourceMarks, TableEntriesKeepWhereTheSourceDeclaresThem) {
    translateText(kProgram);
    std::vector<std::string> variables;
    for (const VariableEntry& entry : variableTable.entries) {
        variables.push_back(entry.name + "@" + placeText(kProgram, entry.position));
    }
    EXPECT_EQ(variables,
              (std::vector<std::string>{"home@2:7", "k@2:25", "n@3:5", "a@4:21", "b@4:24", "m@7:10",
                                        "t@8:20", "i@10:5", "v@10:36"}));
    // The count is asserted first because entry 0 is read next.
    ASSERT_EQ(SubroutineTable.entries.size(), 1u);
    EXPECT_EQ(placeText(kProgram, SubroutineTable.entries[0].position), "4:6");
    ASSERT_EQ(CalledTable.entries.size(), 1u);
    EXPECT_EQ(placeText(kProgram, CalledTable.entries[0].position), "9:15");
}

TEST(SourceMarks, OnlyARecordedTranslationKeepsMarksAndOnlyUpToItsStop) {
    translateText(kProgram);
    EXPECT_TRUE(sourceMarks.marks.empty());
    // The jump is noted before its symbol is refused, so ";" stands as its name, and y is never
    // reached.
    EXPECT_EQ(marksOf("P:\r\nx := 1;\r\nGOTO ;\r\ny := 2;\r\n#"),
              (std::vector<std::string>{"program P@1:1", "name x@2:1", "jump ;@3:6"}));
    // Neither the SUBR inside a comment nor the text after the end marker leaves a mark.
    EXPECT_EQ(marksOf("P:\r\n! SUBR s;\r\nx := 1;\r\n# y := 2;"),
              (std::vector<std::string>{"program P@1:1", "name x@3:1"}));
}

}  // namespace
}  // namespace pelorin
