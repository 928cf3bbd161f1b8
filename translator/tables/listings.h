#pragma once
// Listings of the symbol tables, and the check of calls against definitions.

#include <vector>

#include "translator/tables/keyword_table.h"
#include "translator/tables/name_count_table.h"
#include "translator/tables/variable_table.h"

namespace pelorin {

void listWordsToFile(const Text& fileName, const KeywordTable& table);
void listWordsToPrinter(const KeywordTable& table);
void listCountsToFile(const Text& fileName, const NameCountTable& table);
void listCountsToPrinter(const NameCountTable& table);
void listVariablesToFile(const Text& fileName, const VariableTable& table);
void listVariablesToPrinter(const VariableTable& table);
void listVariables(const VariableTable& table);  // to the screen

// Empty, or the one message for the earliest call that matches no definition.
Text checkCalls(const NameCountTable& defined, const NameCountTable& called);

// Every call that matches no definition, each with the text checkCalls would give for it.
struct UnresolvedCall {
    const NameCountEntry* call;
    Text message;
};
std::vector<UnresolvedCall> unresolvedCalls(const NameCountTable& defined,
                                            const NameCountTable& called);

}  // namespace pelorin
