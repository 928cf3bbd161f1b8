// The block statements IF ... ENDIF and FOR ... ENDFOR, turned into labels,
// COMPC compare-and-branch, BRANCH and SETC. A block takes its two labels only
// once it has been read whole, so nested blocks number theirs first.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

// The current symbol is followed by ":" and "=" (the mark must be on it).
bool startsAssignment() {
    Scanner& s = scanner();
    const Text first = s.lookAhead();
    const Text second = s.lookAhead();
    return first == ":" && second == "=";
}

bool opensStatement() {
    return statementTable.contains(scanner().symbolText) || startsAssignment();
}

// Inside IF only what r_statement can read counts as a statement: a symbol that
// is neither a keyword nor a name ("5 := 1") would be read as nothing, again
// and again, so it ends the branch instead.
bool opensBranchStatement() {
    const Scanner& s = scanner();
    if (statementTable.contains(s.symbolText)) {
        return true;
    }
    return isLetter(s.currentChar) && startsAssignment();
}

bool symbolIs(const char* upperWord) {
    return upperCase(scanner().symbolText) == upperWord;
}

// One more statement of a branch, read on its own and joined to the branch.
void readFurtherStatement(CharList& branch) {
    CharList scratch;
    scanner().resetMark();
    r_statement(scratch);
    joinList(scratch, branch);
}

}  // namespace

void r_Block(CharList& target) {
    guardStack();
    if (symbolIs("IF")) {
        r_IF(target);
    } else {
        r_For(target);
    }
}

void r_IF(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    CharList condition;
    CharList thenPart;
    CharList elsePart;
    condition.appendText(" ");
    thenPart.appendText(" ");
    elsePart.appendText(" ");

    s.acceptSymbol();
    s.peekSymbol();
    if (ifExcludedTable.contains(s.symbolText)) {
        reportError(s, "Regola r_IF: Il nome non pu\xa2 essere usato ");
    }
    r_Comparazione(condition);
    s.peekSymbol();
    if (!symbolIs("THEN")) {
        reportError(s, "Regola r_IF: Atteso un THEN ");
    }
    s.acceptSymbol();
    s.peekSymbol();

    if (!opensStatement() && (symbolIs("ELSE") || symbolIs("ENDIF"))) {
        reportError(s, "Regola r_IF: Atteso ");
    }
    s.resetMark();
    thenPart.clear();
    r_statement(thenPart);
    for (;;) {
        if (!opensBranchStatement() &&
            (symbolIs("ELSE") || symbolIs("ENDIF") || !isLetter(s.currentChar))) {
            break;
        }
        readFurtherStatement(thenPart);
    }

    if (symbolIs("ELSE")) {
        s.acceptSymbol();
        s.peekSymbol();
        if (opensBranchStatement()) {
            s.resetMark();
            elsePart.clear();
            r_statement(elsePart);
            while (opensBranchStatement()) {
                readFurtherStatement(elsePart);
            }
        }
    }

    if (!symbolIs("ENDIF")) {
        reportError(s, "Regola r_IF: Atteso ENDIF ");
    }
    s.acceptSymbol();
    s.peekSymbol();

    const Text thenLabel = newLabel();
    const Text endLabel = newLabel();
    target.appendText("COMPC(");
    joinList(condition, target);
    target.appendText("," + thenLabel + ");" + kBreakText);
    joinList(elsePart, target);
    target.appendText("BRANCH(" + endLabel + ");" + kBreakText);
    target.appendText(thenLabel + ":" + kBreakText);
    joinList(thenPart, target);
    target.appendText(endLabel + ":" + kBreakText);
}

void r_For(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    // The blank goes after the text so far; the loop's lines follow it.
    target.insertAfterCursor(' ');

    s.acceptSymbol();
    s.peekSymbol();
    if (!isLetter(s.currentChar)) {
        reportError(s, "Regola r_For: Atteso un identificatore ");
    }
    CharList init;
    CharList control;
    CharList start;
    r_Statement(init, control, start);

    s.peekSymbol();
    if (!symbolIs("TO")) {
        reportError(s, "Regola r_For: Atteso un TO ");
    }
    s.acceptSymbol();
    s.peekSymbol();
    const char c = s.currentChar;
    if (!isDigit(c) && !isLetter(c) && c != '+' && c != '-') {
        reportError(s, "Regola r_For: Atteso o un comando o FOR o IF");
    }
    CharList limit;
    r_espr(limit);
    s.peekSymbol();

    CharList step;
    if (symbolIs("STEP")) {
        r_For2(step);
        s.peekSymbol();
    } else {
        step.appendText("1");
    }

    CharList body;
    if (opensStatement()) {
        s.resetMark();
        r_Step(body);
        s.peekSymbol();
    }
    if (!symbolIs("ENDFOR")) {
        reportError(s, "Regola r_For: Atteso un ENDFOR");
    }
    s.acceptSymbol();
    s.peekSymbol();

    const Text topLabel = newLabel();
    const Text endLabel = newLabel();
    joinList(init, target);
    target.appendText(topLabel + ":");
    target.appendText("COMPC(");
    joinList(control, target);
    target.appendText(">");
    joinList(limit, target);
    target.appendText("," + endLabel + ");" + kBreakText);
    joinList(body, target);
    target.appendText("SETC(");
    joinList(control, target);
    target.appendText(",");
    joinList(control, target);
    target.appendText("+");
    joinList(step, target);
    target.appendText(");" + kBreakText);
    target.appendText("BRANCH(" + topLabel + ");" + kBreakText);
    target.appendText(endLabel + ":" + kBreakText);
}

void r_Statement(CharList& init, CharList& control, CharList& start) {
    Scanner& s = scanner();
    s.peekSymbol();
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    if (!variableTable.lookup(s.symbolText, defined, type)) {
        variableTable.add(s.symbolText, true, TypeCode::real);
    } else if (!defined && type != TypeCode::untyped) {
        // Only read so far, so already a real that no one has set.
        reportError(s, "Regola r_Assignment: puo` essere solo real");
    }
    readVariableName(control);
    if (s.currentChar != '=') {
        reportError(s, "Regola r_Statement: Atteso un =");
    }
    s.skipChar();
    s.peekSymbol();
    if (!isLetter(s.currentChar) && !isDigit(s.currentChar)) {
        reportError(s, "Regola r_Statement: Atteso un carattere oppure un numero");
    }
    r_espr(start);

    init.appendText("SETC(");
    joinList(control, init);
    init.appendText(",");
    joinList(start, init);
    init.appendText(");" + kBreakText);
}

void r_For2(CharList& step) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    r_espr(step);
}

void r_Step(CharList& body) {
    guardStack();
    Scanner& s = scanner();
    s.resetMark();
    for (;;) {
        const bool command = commandTable.contains(s.symbolText);
        const bool block = blockTable.contains(s.symbolText);
        if (!command && !block && s.lookAhead() != ":" && symbolIs("ENDFOR")) {
            return;
        }
        s.resetMark();
        if (command) {
            r_Command(body);
        } else if (block) {
            r_Block(body);
        } else if (s.lookAhead() == ":") {
            r_Assignment(body);
        } else {
            r_Call(body);
        }
    }
}

}  // namespace pelorin
