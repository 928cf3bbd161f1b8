// The keyword, name-count and variable tables, buildTables and newLabel.

#include "translator/tables/tables.h"

#include <gtest/gtest.h>

#include <cctype>

#include "translator/tables/source_marks.h"

namespace pelorin {
namespace {

using Words = std::vector<Text>;

// The order matters beyond the listing: statementTable is copied from blockTable and then
// commandTable, so both must be filled before it.
TEST(BuildTables, BuildsEveryTableInItsFixedOrder) {
    buildTables();
    EXPECT_EQ(statementTable.title, "Statement Table");
    EXPECT_EQ(statementTable.words,
              (Words{"if", "for", "GRASP", "RELEASE", "MOVETO", "GOTO", "DELAY", "SETPORT",
                     "LINEAR", "SPEED", "DMOVETO", "WAITPORT", "!"}));
    EXPECT_EQ(commandTable.words.size(), 11U);
    EXPECT_EQ(blockTable.words, (Words{"if", "for"}));
    EXPECT_EQ(comparatorTable.words, (Words{">", "<", "="}));
    // The eight words of its own come first; "f" is last because it is appended from
    // oneArgFunctionTable.
    EXPECT_EQ(unaryOperatorTable.words,
              (Words{"sin", "asin", "cos", "acos", "tan", "atan", "ln", "aln", "f"}));
    EXPECT_EQ(oneArgFunctionTable.words, (Words{"f"}));
    EXPECT_EQ(binaryOperatorTable.words, (Words{"-", "+", "*", "^", "/"}));
    EXPECT_EQ(unaryOperatorTable.title, "Tabella Operatori Unari");
    ASSERT_EQ(functionTable.entries.size(), 2U);
    EXPECT_EQ(functionTable.entries[0].name, "PORTSTATUS");
    EXPECT_EQ(functionTable.entries[0].paramCount, 2);
    EXPECT_EQ(functionTable.entries[1].name, "FROMPT");
    EXPECT_EQ(functionTable.entries[1].paramCount, 1);
    EXPECT_EQ(variableTable.title, "Variable Table");
    EXPECT_EQ(SubroutineTable.title, "Subroutine Table");
    EXPECT_EQ(CalledTable.title, "Subroutine Called Table");
    EXPECT_EQ(LabelTable.title, "Label Table");
    EXPECT_TRUE(variableTable.isEmpty() && SubroutineTable.isEmpty() && CalledTable.isEmpty() &&
                LabelTable.isEmpty());
    EXPECT_EQ(labelCounter, 0);
}

TEST(BuildTables, IfExcludedTableHoldsTheLanguagesOwnWords) {
    buildTables();
    EXPECT_EQ(ifExcludedTable.title, "If Excluded Table");
    // Block words, command words, the table's own list and unary operators, 37 in all. appendAll
    // does not drop repeats, so the sizes simply add up.
    EXPECT_EQ(ifExcludedTable.words.size(), 2U + 11U + 15U + 9U);
    for (const char* word : {"IF",  "For",  "grasp",  "!",          "then",    "ELSE",      "ENDIF",
                             "TO",  "STEP", "ENDFOR", "SUBR",       "ENDSUBR", "PARAMETER", "CONST",
                             "VAR", "END",  "PT",     "PORTSTATUS", "FROMPT",  "sin",       "F"}) {
        EXPECT_TRUE(ifExcludedTable.contains(word)) << word;
    }
    // These must remain usable as variables in a condition; "THEN1" shows that a keyword at the
    // start of a longer name does not exclude it.
    for (const char* word : {"x", "count", "UNTILGET", "THEN1"})
        EXPECT_FALSE(ifExcludedTable.contains(word)) << word;
}

TEST(BuildTables, BuildingAgainStartsFromEmptyTables) {
    buildTables();
    variableTable.add("x", true, TypeCode::real);
    LabelTable.add("HERE");
    // Moves the counter to 1, so that the 0 expected below can only come from building again.
    newLabel();
    buildTables();
    EXPECT_TRUE(variableTable.isEmpty());
    EXPECT_TRUE(LabelTable.isEmpty());
    EXPECT_EQ(commandTable.words.size(), 11U);
    EXPECT_EQ(labelCounter, 0);
}

TEST(KeywordTable, LooksWordsUpWithoutRegardToTheCaseOfAToZ) {
    buildTables();
    EXPECT_TRUE(commandTable.contains("grasp"));
    EXPECT_TRUE(blockTable.contains("IF"));
    // Only whole words match: the table has ">" and "=" but not the two together.
    EXPECT_FALSE(comparatorTable.contains(">="));
    EXPECT_TRUE(binaryOperatorTable.contains("-"));
    EXPECT_FALSE(binaryOperatorTable.contains("--"));
    EXPECT_FALSE(commandTable.contains(""));

    KeywordTable table;
    table.init("T");
    EXPECT_FALSE(table.contains("a"));
    // The three spellings differ only in the case of a-z and share the byte 85h, so the first is
    // stored and the others count as repeats.
    table.add("Citt\x85");
    table.add("CITT\x85");
    table.add("citt\x85");
    EXPECT_EQ(table.words, (Words{"Citt\x85"}));
    // appendAll copies without looking for repeats, unlike add, and it must cope with a table that
    // is both source and target.
    KeywordTable::appendAll(table, table);
    EXPECT_EQ(table.words, (Words{"Citt\x85", "Citt\x85"}));
}

TEST(KeywordTable, LongWordsAreStoredAndComparedAsTheirFirst255Characters) {
    KeywordTable table;
    table.init(std::string(300, 't'));
    EXPECT_EQ(table.title.size(), 255U);
    table.add(std::string(300, 'w'));
    ASSERT_EQ(table.words.size(), 1U);
    EXPECT_EQ(table.words[0], std::string(255, 'w'));
    // The word sought is cut to 255 characters too, so the "xyz" beyond the limit plays no part
    // and only the case differs.
    EXPECT_TRUE(table.contains(std::string(255, 'W') + "xyz"));
}

TEST(VariableTable, TheFirstEntryOfANameAnswers) {
    VariableTable table;
    table.init("Variable Table");
    // Starting values that differ from the defaults show that a failed lookup leaves both outputs
    // as they were.
    bool defined = true;
    TypeCode type = TypeCode::point;
    EXPECT_EQ(table.typeOf("a"), TypeCode::untyped);
    EXPECT_FALSE(table.lookup("a", defined, type));
    EXPECT_TRUE(defined);
    EXPECT_EQ(type, TypeCode::point);

    // The variable table accepts a second entry for the same name; lookups keep answering with the
    // first, here undefined and real.
    table.add("Count", false, TypeCode::real);
    table.add("COUNT", true, TypeCode::point);
    table.add("count1", true, TypeCode::constant);
    EXPECT_TRUE(table.contains("count"));
    EXPECT_EQ(table.typeOf("cOUNT"), TypeCode::real);
    EXPECT_TRUE(table.lookup("count", defined, type));
    EXPECT_FALSE(defined);
    EXPECT_EQ(type, TypeCode::real);
    EXPECT_EQ(table.typeOf("count1"), TypeCode::constant);
    EXPECT_FALSE(table.contains("count2"));
}

TEST(VariableTable, NextWalksTheEntriesInInsertionOrder) {
    VariableTable table;
    table.init("Variable Table");
    Text name = "unchanged";
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    table.rewind();
    // With nothing to give, next returns false and does not touch its outputs.
    EXPECT_FALSE(table.next(name, defined, type));
    EXPECT_EQ(name, "unchanged");

    table.add("a", true, TypeCode::real);
    table.add("b", false, TypeCode::point);
    table.add("c", true, TypeCode::constant);
    table.rewind();
    Words names;
    while (table.next(name, defined, type)) names.push_back(name);
    EXPECT_EQ(names, (Words{"a", "b", "c"}));
    // The call that ended the loop left the type alone, so it is still that of "c", the last
    // entry.
    EXPECT_EQ(type, TypeCode::constant);
    table.rewind();
    ASSERT_TRUE(table.next(name, defined, type));
    EXPECT_EQ(name, "a");
}

TEST(NameCountTable, KeepsEachDistinctNameAndCountOnce) {
    NameCountTable table;
    table.init("Subroutine Table");
    // No stored count is negative here, so -1 surviving the call proves that a miss does not write
    // to it.
    std::int16_t count = -1;
    EXPECT_FALSE(table.findCount("presa", count));
    EXPECT_EQ(count, -1);

    // The second add repeats the first pair in another case and is dropped. The third has a new
    // count, so it is a new pair under the same name, though findCount goes on answering 2.
    table.add("Presa", 2);
    table.add("PRESA", 2);
    table.add("presa", 3);
    ASSERT_EQ(table.entries.size(), 2U);
    EXPECT_EQ(table.entries[0].name, "Presa");
    EXPECT_EQ(table.entries[1].paramCount, 3);
    EXPECT_TRUE(table.findCount("presa", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(table.containsPair("PRESA", 3));
    EXPECT_FALSE(table.containsPair("presa", 4));
}

TEST(NewLabel, CountsFromL0AndRecordsEachLabel) {
    buildTables();
    // A label of the generated form makes newLabel go through add instead of appending directly.
    // The second call still returns "L1", but add finds it already there, so the table ends with
    // three words while the counter reaches 3.
    LabelTable.add("L1");
    EXPECT_EQ(newLabel(), "L0");
    EXPECT_EQ(newLabel(), "L1");
    EXPECT_EQ(newLabel(), "L2");
    EXPECT_EQ(LabelTable.words, (Words{"L1", "L0", "L2"}));
    EXPECT_EQ(labelCounter, 3);
}

TEST(NewLabel, LabelsStayDistinctBeyondSixteenBits) {
    buildTables();
    // Set by hand to reach the 16-bit limit without generating every label before it.
    labelCounter = 32767;
    EXPECT_EQ(newLabel(), "L32767");
    EXPECT_EQ(newLabel(), "L32768");
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// Long tables are looked up through an index; it must answer as the walk does.
TEST(LongTables, AnswerLikeShortOnes) {
    VariableTable variables;
    variables.init("Variable Table");
    NameCountTable counts;
    counts.init("Subroutine Table");
    KeywordTable words;
    words.init("Label Table");
    // The tables start below kIndexedFrom entries and grow far past it, so the adds themselves
    // cross from walking to the index. Each round leaves two pairs in counts, one with i % 4 and
    // one with 9, and a single word in words, hence the 2000 and 1000 below.
    for (int i = 0; i < 1000; ++i) {
        const Text name = "name" + std::to_string(i);
        variables.add(name, i % 2 == 0, TypeCode::real);
        if (i % 3 == 0)
            variables.add(upperCase(name), true, TypeCode::point);  // a later entry never answers
        counts.add(name, static_cast<std::int16_t>(i % 4));
        counts.add(upperCase(name),
                   static_cast<std::int16_t>(i % 4));  // the same pair: not stored again
        counts.add(upperCase(name), 9);
        words.add(name);
        words.add(upperCase(name));
    }
    EXPECT_EQ(words.words.size(), 1000U);
    EXPECT_EQ(counts.entries.size(), 2000U);
    // Steps of 7 meet names with and without a second variable entry. For 21, the upper-case entry
    // says defined and point, but the first says undefined and real and must win; its count is 21
    // % 4 = 1.
    for (int i = 0; i < 1000; i += 7) {
        const Text name = "NaMe" + std::to_string(i);
        bool defined = false;
        TypeCode type = TypeCode::untyped;
        ASSERT_TRUE(variables.lookup(name, defined, type)) << name;
        EXPECT_EQ(defined, i % 2 == 0);
        EXPECT_EQ(type, TypeCode::real);
        std::int16_t count = -1;
        ASSERT_TRUE(counts.findCount(name, count));
        EXPECT_EQ(count, i % 4);
        EXPECT_TRUE(counts.containsPair(name, 9));
        // Stored counts are 0 to 3 and 9, so 5 is a pair whose name exists and whose count does
        // not.
        EXPECT_FALSE(counts.containsPair(name, 5));
        EXPECT_TRUE(words.contains(name));
    }
    EXPECT_FALSE(variables.contains("name1000"));
    // The beginning of a thousand stored names, but not itself one of them.
    EXPECT_FALSE(words.contains("name"));

    // Building anew forgets the old entries, whatever is added after.
    variables.init("Variable Table");
    // 2000 entries are more than the 1334 held before, so the size alone could not reveal that the
    // table had been emptied in between.
    for (int i = 0; i < 2000; ++i)
        variables.add("other" + std::to_string(i), false, TypeCode::point);
    EXPECT_FALSE(variables.contains("name5"));
    EXPECT_EQ(variables.typeOf("OTHER1999"), TypeCode::point);

    // Names longer than eight characters, found in another case.
    for (int i = 0; i < 100; ++i) words.add("Positioning_Step_" + std::to_string(i));
    // The text before the number has 17 characters: in nameHash that is two steps of eight bytes
    // and then the remaining bytes one at a time, and case must not matter in either part.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(words.contains("pOSITIONING_sTEP_" + std::to_string(i)));
    EXPECT_FALSE(words.contains("Positioning_Step_100"));
    // nameHash clears the case bit of every byte, so 7Fh becomes 5Fh, the code of '_', and this
    // hashes like "Positioning_Step_1". Only the comparison of the names themselves can tell them
    // apart.
    const std::string caseBitApart = std::string("Positioning_Step") + '\x7F' + "1";
    EXPECT_FALSE(words.contains(caseBitApart));  // '_' and 7Fh differ in the case bit only
}

TEST(SourceMarksTable, KeepsMarksOnlyWhileRecordingAndValuesOnlyWhenTheyAreNames) {
    buildTables();
    // Recording is off, so this mark is dropped; the same call below, with recording on, is the
    // one that is kept.
    sourceMarks.note(MarkKind::call, 3, "pick");
    EXPECT_TRUE(sourceMarks.marks.empty());
    sourceMarks.recording = true;
    sourceMarks.note(MarkKind::call, 3, "pick");
    // Only "x1" begins with a letter. The number, the sign and the empty word leave no mark, which
    // makes two marks together with the call.
    for (const char* value : {"x1", "12", "-", ""}) sourceMarks.noteValue(9, value);
    ASSERT_EQ(sourceMarks.marks.size(), 2U);
    EXPECT_EQ(sourceMarks.marks[0].kind, MarkKind::call);
    EXPECT_EQ(sourceMarks.marks[1].name, "x1");
    EXPECT_EQ(sourceMarks.marks[1].kind, MarkKind::name);
    EXPECT_EQ(sourceMarks.marks[1].position, 9U);
    buildTables();  // a new translation: no marks of the old one, still recording
    EXPECT_TRUE(sourceMarks.marks.empty());
    EXPECT_TRUE(sourceMarks.recording);
    // sourceMarks is global and buildTables does not reset this flag, so later tests would go on
    // collecting marks.
    sourceMarks.recording = false;
}

TEST(LongTables, GeneratedLabelsNeverRepeatAProgrammersLabel) {
    buildTables();
    LabelTable.add("L40");
    // The calls run through L0 to L99, but L40 is already in the table and is not stored twice, so
    // there are 100 words and not 101. L0 to L39 take places 1 to 40, which puts L41 at place 41.
    for (int i = 0; i < 100; ++i) newLabel();
    EXPECT_EQ(LabelTable.words.size(), 100U);
    EXPECT_EQ(LabelTable.words[0], "L40");
    EXPECT_EQ(LabelTable.words[41], "L41");
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// The plain walk that serves as the yardstick: it uses neither an index nor the length test, and
// it does not cut the word sought.
bool scanFinds(const KeywordTable& table, std::string_view word) {
    for (std::string_view stored : table.words) {
        if (sameText(stored, word)) return true;
    }
    return false;
}

// The look-ups answer from the vocabulary's bits and from indexes; they must
// answer as a walk through the words would, in any case and for any word.
TEST(KeywordTables, AnswerLikeAWalkThroughTheirWords) {
    buildTables();
    // Near misses such as a keyword with a letter too many or too few, single signs, the empty
    // word, and one word longer than a stored text can be.
    std::vector<Text> probes = {"",       "x",  "L",    "L0",   "l12",
                                "ENDIFX", "FO", "FORR", "sinn", "#",
                                ";",      ":",  "\x1A", "\t",   std::string(300, 'a')};
    const KeywordTable* tables[] = {&commandTable,        &blockTable,          &statementTable,
                                    &comparatorTable,     &oneArgFunctionTable, &unaryOperatorTable,
                                    &binaryOperatorTable, &ifExcludedTable};
    // Every stored word joins the probes as it stands, in upper case and in lower case.
    for (const KeywordTable* table : tables) {
        for (std::string_view word : table->words) {
            probes.emplace_back(word);
            probes.push_back(upperCase(word));
            Text lower(word);
            // tolower is defined only for unsigned char values and EOF, so a char that may be
            // negative is converted first.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            probes.push_back(lower);
        }
    }
    // Each probe is put to every table, so the words of one also test that the others refuse them.
    for (const KeywordTable* table : tables) {
        for (const Text& probe : probes) {
            EXPECT_EQ(table->contains(probe), scanFinds(*table, probe))
                << table->title << ": " << probe;
        }
    }

    // Labels of every form, many of them, some a programmer's among generated ones.
    KeywordTable labels;
    labels.init("Label Table");
    for (int i = 0; i < 300; ++i) {
        // Written straight into the word list, as newLabel does, so contains must also find
        // entries that never passed through add.
        labels.words.push_back("L" + std::to_string(i));
        if (i % 50 == 0) labels.add("top" + std::to_string(i));
    }
    labels.add("l7");  // already there as L7
    labels.add("Goto");
    // The 300 numbered labels, six "top" labels for 0, 50 and so on to 250, and "Goto"; "l7" adds
    // nothing.
    EXPECT_EQ(labels.words.size(), 300U + 6U + 1U);
    // "L300" is one past the last label, "L07" has the right form but a spelling that was never
    // stored, and "L" has no number at all.
    for (const char* probe : {"L0", "l299", "L300", "L07", "TOP50", "top51", "GOTO", "goto", "L"}) {
        EXPECT_EQ(labels.contains(probe), scanFinds(labels, probe)) << probe;
    }
}

}  // namespace
}  // namespace pelorin
