#include "translator/tables/tables.h"

#include <charconv>

#include "translator/tables/source_marks.h"

namespace pelorin {

NameCountTable functionTable;
KeywordTable commandTable;
KeywordTable blockTable;
KeywordTable statementTable;
KeywordTable comparatorTable;
KeywordTable oneArgFunctionTable;
KeywordTable unaryOperatorTable;
KeywordTable binaryOperatorTable;
KeywordTable ifExcludedTable;
VariableTable variableTable;
NameCountTable SubroutineTable;
NameCountTable CalledTable;
KeywordTable LabelTable;
std::int32_t labelCounter = 0;

namespace {

// The entries of LabelTable looked at so far for a label that a generated one
// could repeat, and whether there was one: only then must a new label be looked up.
std::size_t labelsLookedAt = 0;
bool numberedLabelSeen = false;

void addWords(KeywordTable& table, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) table.add(word);
}

// The words that can never be the variable of a condition: the language's own
// keywords and the functions, so that "IF THEN ..." or "IF sin ..." is named for
// what it is instead of being taken for a comparison of a variable.
void buildIfExcludedTable() {
    ifExcludedTable.init("If Excluded Table");
    KeywordTable::appendAll(blockTable, ifExcludedTable);
    KeywordTable::appendAll(commandTable, ifExcludedTable);
    addWords(ifExcludedTable, {"THEN", "ELSE", "ENDIF", "TO", "STEP", "ENDFOR", "SUBR", "ENDSUBR",
                               "PARAMETER", "CONST", "VAR", "END", "PT", "PORTSTATUS", "FROMPT"});
    KeywordTable::appendAll(unaryOperatorTable, ifExcludedTable);
}

}  // namespace

void buildTables() {
    functionTable.init("Tabella Funzioni");
    functionTable.add("PORTSTATUS", 2);
    functionTable.add("FROMPT", 1);

    commandTable.init("Command Table");
    addWords(commandTable, {"GRASP", "RELEASE", "MOVETO", "GOTO", "DELAY", "SETPORT", "LINEAR",
                            "SPEED", "DMOVETO", "WAITPORT", "!"});

    blockTable.init("Block Table");
    addWords(blockTable, {"if", "for"});

    statementTable.init("Statement Table");
    KeywordTable::appendAll(blockTable, statementTable);
    KeywordTable::appendAll(commandTable, statementTable);

    comparatorTable.init("Comparatori Table");
    addWords(comparatorTable, {">", "<", "="});

    oneArgFunctionTable.init("Tabella Funzioni Ad Un Argomento");
    addWords(oneArgFunctionTable, {"f"});

    unaryOperatorTable.init("Tabella Operatori Unari");
    addWords(unaryOperatorTable, {"sin", "asin", "cos", "acos", "tan", "atan", "ln", "aln"});
    KeywordTable::appendAll(oneArgFunctionTable, unaryOperatorTable);

    binaryOperatorTable.init("Tabella Operatori Binari");
    addWords(binaryOperatorTable, {"-", "+", "*", "^", "/"});

    variableTable.init("Variable Table");
    SubroutineTable.init("Subroutine Table");
    CalledTable.init("Subroutine Called Table");
    LabelTable.init("Label Table");
    buildIfExcludedTable();
    sourceMarks.marks.clear();

    labelCounter = 0;
    labelsLookedAt = 0;
    numberedLabelSeen = false;
}

Text newLabel() {
    char text[16] = {'L'};
    const char* end = std::to_chars(text + 1, text + sizeof text, labelCounter).ptr;
    Text label(text, static_cast<std::size_t>(end - text));
    ++labelCounter;
    const WordList& labels = LabelTable.words;
    if (labelsLookedAt > labels.size()) {
        labelsLookedAt = 0;
        numberedLabelSeen = false;
    }
    for (; labelsLookedAt < labels.size() && !numberedLabelSeen; ++labelsLookedAt) {
        numberedLabelSeen = hasGeneratedLabelForm(labels[labelsLookedAt]);
    }
    // The labels generated before are all different from this one.
    if (numberedLabelSeen) {
        LabelTable.add(label);
    } else {
        LabelTable.words.push_back(label);
    }
    labelsLookedAt = labels.size();
    return label;
}

}  // namespace pelorin
