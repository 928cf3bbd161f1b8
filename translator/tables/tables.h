#pragma once
// The translator's global tables, built once at start-up by buildTables.

#include <cstdint>

#include "translator/tables/keyword_table.h"
#include "translator/tables/name_count_table.h"
#include "translator/tables/variable_table.h"

namespace pelorin {

extern NameCountTable functionTable;
extern KeywordTable commandTable;
extern KeywordTable blockTable;
extern KeywordTable statementTable;
extern KeywordTable comparatorTable;
extern KeywordTable oneArgFunctionTable;
extern KeywordTable unaryOperatorTable;
extern KeywordTable binaryOperatorTable;
extern KeywordTable ifExcludedTable;
extern VariableTable variableTable;
extern NameCountTable SubroutineTable;
extern NameCountTable CalledTable;
extern KeywordTable LabelTable;
// Wider than the 16 bits of old: a long program's blocks need more than 32767
// labels, and a wrapped counter would give negative and then repeated labels.
extern std::int32_t labelCounter;

// Builds (or builds anew) every table above, sets labelCounter to 0 and
// empties sourceMarks (source_marks.h).
void buildTables();

// "L" and the counter; counts on and records the label in LabelTable.
Text newLabel();

}  // namespace pelorin
