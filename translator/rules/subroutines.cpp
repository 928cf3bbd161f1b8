// Subroutine definitions: SUBR name [PARAMETER a, b, ...]; body ENDSUBR.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {

namespace {

const Text kDashes(32, '-');

// PARAMETER a, b, ...; as "(a,b,...);" and a line break. Returns the count.
std::int16_t readParameters(CharList& parameters) {
    Scanner& s = scanner();
    acceptAndPeek();
    parameters.appendText("(");
    CharList parameter;
    readVariableName(parameter);
    // readVariableName leaves the name it read as the scanner's symbol.
    sourceMarks.note(MarkKind::parameter, s.symbolStart, s.symbolText);
    joinList(parameter, parameters);
    std::int16_t count = 1;
    while (s.currentChar == ',') {
        parameters.moveToEnd();
        parameters.appendText(",");
        s.skipChar();
        readVariableName(parameter);
        sourceMarks.note(MarkKind::parameter, s.symbolStart, s.symbolText);
        joinList(parameter, parameters);
        ++count;
    }
    expectChar(';', "Regola r_subr --> Alla fine della lista dei  parametri ci vuole un ;");
    return count;
}

}  // namespace

// SUBR name [PARAMETER name {"," name}] ";" {statement} ENDSUBR
void r_subr(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    sourceMarks.note(MarkKind::subroutineBegin, s.symbolStart, s.symbolText);
    acceptAndPeek();

    CharList name;
    readSubroutineName(name);
    const std::string_view subroutineName = s.symbolText;
    const std::size_t namePosition = s.symbolStart;
    sourceMarks.note(MarkKind::subroutine, namePosition, subroutineName);

    s.peekSymbol();
    CharList parameters;
    if (symbolIs("PARAMETER")) {
        const std::int16_t count = readParameters(parameters);
        SubroutineTable.add(subroutineName, count, namePosition);
        parameters.moveToEnd();
        appendLine(parameters, ");");
    } else {
        SubroutineTable.add(subroutineName, 0, namePosition);
        // The head of a subroutine without parameters ends with ";" like the
        // parameter list does; without it the head would run into the body.
        expectChar(';', "Regola r_subr --> Dopo il nome della subroutine ci vuole un ;");
        appendLine(parameters, ";");
    }
    acceptAndPeek();  // the ";"

    CharList body;
    while (!symbolIs("ENDSUBR") && (symbolIn(statementTable) || isLetter(s.currentChar))) {
        r_statement(body);
        s.peekSymbol();
    }
    if (!symbolIs("ENDSUBR")) reportError(s, "Regola r_Subr : Atteso ENDSUBR");
    sourceMarks.note(MarkKind::subroutineEnd, s.symbolStart, s.symbolText);
    acceptAndPeek();

    target.appendText(kBreakText + kDashes + kBreakText + "--   Sottoprogramma ");
    joinList(name, target);
    target.appendText(kBreakText + kDashes + kBreakText);
    joinList(name, target);
    target.appendText(": SUBR");
    joinList(parameters, target);
    joinList(body, target);
    target.appendText("END;  -- ");
    joinList(name, target);
    target.appendText(kBreakText + kBreakText + kBreakText);
    target.moveToEnd();
}

}  // namespace pelorin
