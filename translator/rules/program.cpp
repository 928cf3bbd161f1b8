// The program frame: head, declarations, the main body up to the end marker, and
// the assembly of the whole controller-language program.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/listings.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {

// program = name ":" declarations {statement | subroutine} ("#" | Ctrl-Z | the end of the text)
void r_prog(CharList& target) {
    Scanner& s = scanner();
    CharList mainList;
    CharList declarations;

    s.peekSymbol();
    const std::size_t namePosition = s.symbolStart;
    mainList.appendText(s.symbolText);
    s.acceptSymbol();
    expectChar(':', "Regola r_prog: Atteso : ");
    sourceMarks.note(MarkKind::program, namePosition, s.symbolText);
    appendLine(mainList, ": SUBR;    -- Main");
    s.skipChar();

    s.peekSymbol();
    r_decl(declarations);

    // The body ends at the first symbol that opens neither a statement nor a
    // subroutine. Only the end of the program may stand there: anything else
    // would leave the rest of the source untranslated without a word.
    for (;;) {
        s.peekSymbol();
        if (!symbolIn(statementTable) && !isLetter(s.currentChar)) break;
        if (symbolIs("SUBR")) {
            r_subr(mainList);
        } else {
            r_statement(mainList);
        }
    }
    const char end = s.at(s.cursor);
    if (end != kEndMarker && end != kCtrlZ) {
        reportError(s, "Regola r_prog: Istruzione non riconosciuta ");
    }
    mainList.appendText("END;  -- Main");

    target.appendText("-- Traduzione del file" + s.sourceName + kBreakText);
    target.appendText("-- Data " + dateText() + kBreakText);
    target.appendText("-- Ora " + timeText() + kBreakText);
    appendLine(target, "-- Dichiarazione delle variabili");
    emitStaticCounters(target);
    joinList(declarations, target);
    target.appendText(kBreakText + kBreakText + "-- Programma principale" + kBreakText +
                      kBreakText);
    joinList(mainList, target);
    target.appendText(kBreakText + kBreakText + kBreakText);
    target.appendText(checkCalls(SubroutineTable, CalledTable));
    target.moveToEnd();
}

// One STATIC COUNTER line for each real of the variable table.
void emitStaticCounters(CharList& target) {
    if (variableTable.isEmpty()) return;
    target.appendText(kBreakText);
    variableTable.rewind();
    Text name;
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    while (variableTable.next(name, defined, type)) {
        if (type == TypeCode::real) target.appendText(name + " : STATIC COUNTER;" + kBreakText);
    }
}

}  // namespace pelorin
