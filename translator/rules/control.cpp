// The block statements IF ... ENDIF and FOR ... ENDFOR, turned into labels,
// COMPC compare-and-branch, BRANCH and SETC. A block takes its two labels only
// once it has been read whole, so nested blocks number theirs first.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

// The current symbol is followed by ":" and "=" (the mark must be on it).
bool startsAssignment() {
    Scanner& s = scanner();
    // Both looks are taken, whatever the first shows: the second may meet a
    // number that the scanner refuses.
    const std::string_view first = s.lookAhead();
    const std::string_view second = s.lookAhead();
    return first == ":" && second == "=";
}

bool opensStatement() {
    return symbolIn(statementTable) || startsAssignment();
}

// Inside IF only what r_statement can read counts as a statement: a symbol that
// is neither a keyword nor a name ("5 := 1") would be read as nothing, again
// and again, so it ends the branch instead.
bool opensBranchStatement() {
    const Scanner& s = scanner();
    return symbolIn(statementTable) || (isLetter(s.currentChar) && startsAssignment());
}

// The THEN part goes on while a statement (or any name) follows.
bool thenPartGoesOn() {
    return opensBranchStatement() ||
           (!symbolIs("ELSE") && !symbolIs("ENDIF") && isLetter(scanner().currentChar));
}

// One more statement of a branch, read on its own and joined to the branch.
void readFurtherStatement(CharList& branch) {
    CharList scratch;
    scanner().resetMark();
    r_statement(scratch);
    joinList(scratch, branch);
}

// A branch: its first statement into the list, the others joined to it.
[[gnu::always_inline]] inline void readBranch(CharList& branch, bool (*goesOn)()) {
    scanner().resetMark();
    r_statement(branch);
    while (goesOn()) readFurtherStatement(branch);
}

// The code of an IF, once read whole. Apart from the rules, which nest as
// deeply as the blocks do, so that its texts take no room in their frames.
[[gnu::noinline]] void writeIf(CharList& target, const CharList& condition,
                               const CharList& thenPart, const CharList& elsePart) {
    const Text thenLabel = newLabel();
    const Text endLabel = newLabel();
    target.appendText("COMPC(");
    joinList(condition, target);
    target.appendText(",");
    target.appendText(thenLabel);
    appendLine(target, ");");
    joinList(elsePart, target);
    target.appendText("BRANCH(");
    target.appendText(endLabel);
    appendLine(target, ");");
    target.appendText(thenLabel);
    appendLine(target, ":");
    joinList(thenPart, target);
    target.appendText(endLabel);
    appendLine(target, ":");
}

struct ForParts {
    const CharList& init;
    const CharList& control;
    const CharList& limit;
    const CharList& step;
    const CharList& body;
};

// The code of a FOR, once read whole (apart for the same reason as writeIf).
[[gnu::noinline]] void writeFor(CharList& target, const ForParts& loop) {
    const Text topLabel = newLabel();
    const Text endLabel = newLabel();
    joinList(loop.init, target);
    target.appendText(topLabel);
    target.appendText(":COMPC(");
    joinList(loop.control, target);
    target.appendText(">");
    joinList(loop.limit, target);
    target.appendText(",");
    target.appendText(endLabel);
    appendLine(target, ");");
    joinList(loop.body, target);
    target.appendText("SETC(");
    joinList(loop.control, target);
    target.appendText(",");
    joinList(loop.control, target);
    target.appendText("+");
    joinList(loop.step, target);
    appendLine(target, ");");
    target.appendText("BRANCH(");
    target.appendText(topLabel);
    appendLine(target, ");");
    target.appendText(endLabel);
    appendLine(target, ":");
}

}  // namespace

// block = IF ... | FOR ...
void r_Block(CharList& target) {
    guardStack();
    if (symbolIs("IF")) {
        r_IF(target);
    } else {
        r_For(target);
    }
}

// IF comparison THEN statement {statement} [ELSE [statement {statement}]] ENDIF
void r_IF(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    acceptAndPeek();
    if (symbolIn(ifExcludedTable)) {
        reportError(s, "Regola r_IF: Il nome non pu\xa2 essere usato ");
    }
    CharList condition;
    condition.appendText(" ");
    r_Comparazione(condition);
    s.peekSymbol();
    expectWord("THEN", "Regola r_IF: Atteso un THEN ");
    acceptAndPeek();
    if (!opensStatement() && (symbolIs("ELSE") || symbolIs("ENDIF"))) {
        reportError(s, "Regola r_IF: Atteso ");
    }
    CharList thenPart;
    readBranch(thenPart, thenPartGoesOn);

    // Without statements of its own the ELSE part is one blank.
    CharList elsePart;
    bool elseStatements = false;
    if (symbolIs("ELSE")) {
        acceptAndPeek();
        elseStatements = opensBranchStatement();
        if (elseStatements) readBranch(elsePart, opensBranchStatement);
    }
    if (!elseStatements) elsePart.appendText(" ");
    expectWord("ENDIF", "Regola r_IF: Atteso ENDIF ");
    acceptAndPeek();

    writeIf(target, condition, thenPart, elsePart);
}

// FOR name = expression TO expression [STEP expression] {statement} ENDFOR
void r_For(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    // The blank goes after the text so far; the loop's lines follow it.
    target.insertAfterCursor(' ');
    acceptAndPeek();
    if (!isLetter(s.currentChar)) reportError(s, "Regola r_For: Atteso un identificatore ");
    CharList init;
    CharList control;
    CharList start;
    r_Statement(init, control, start);
    s.peekSymbol();
    expectWord("TO", "Regola r_For: Atteso un TO ");
    acceptAndPeek();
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
    expectWord("ENDFOR", "Regola r_For: Atteso un ENDFOR");
    acceptAndPeek();

    writeFor(target, {init, control, limit, step, body});
}

// name = expression (the start of a FOR: SETC of the control variable)
void r_Statement(CharList& init, CharList& control, CharList& start) {
    Scanner& s = scanner();
    s.peekSymbol();
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    sourceMarks.note(MarkKind::name, s.symbolStart, s.symbolText);
    if (!variableTable.lookup(s.symbolText, defined, type)) {
        variableTable.add(s.symbolText, true, TypeCode::real, s.symbolStart);
    } else if (!defined && type != TypeCode::untyped) {
        // Only read so far, so already a real that no one has set.
        reportError(s, "Regola r_Assignment: puo` essere solo real");
    }
    readVariableName(control);
    expectChar('=', "Regola r_Statement: Atteso un =");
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
    appendLine(init, ");");
}

// STEP expression
void r_For2(CharList& step) {
    acceptAndPeek();
    r_espr(step);
}

// The statements of a FOR body up to ENDFOR.
void r_Step(CharList& body) {
    guardStack();
    Scanner& s = scanner();
    s.resetMark();
    for (;;) {
        const bool command = symbolIn(commandTable);
        const bool block = symbolIn(blockTable);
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
