/*
 * Drives one translation over the shared scanner: output is emptied before r_prog fills it, and
 * unresolved calls are noted last.
 */
#include "translator/frontend/translation.h"

#include "translator/frontend/findings.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rules.h"

namespace pelorin {

void translateOpenedSource(CharList& output) {
    scanner().peekSymbol();
    output.clear();
    output.appendText(" ");
    r_prog(output);
    noteUnresolvedCalls(scanner());
}

}  // namespace pelorin
