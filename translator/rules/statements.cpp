// Statements: the dispatcher, assignments, subroutine calls, labels, comments.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {

namespace {

// A call argument that names a variable makes it known as a real; one that is
// known already may be of any type (points and constants may be passed).
void enterArgument(std::string_view argument, std::size_t position) {
    sourceMarks.noteValue(position, argument);
    if (!argument.empty() && isLetter(argument.front()) && !variableTable.contains(argument)) {
        variableTable.add(argument, false, TypeCode::real, position);
    }
}

}  // namespace

// statement = block | command | name ":" "=" expression ";" | name ":" | call
void r_statement(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    if (symbolIn(blockTable)) {
        r_Block(target);
    } else if (symbolIn(commandTable)) {
        r_Command(target);
    } else if (isLetter(s.currentChar)) {
        // Only the second symbol makes an assignment, only the first a label.
        const std::string_view first = s.lookAhead();
        const std::string_view second = s.lookAhead();
        if (second == "=") {
            r_Assignment(target);
        } else if (first == ":") {
            r_Label(target);
        } else {
            r_Call(target);
        }
    }
    s.resetMark();
}

// assignment = name ":" "=" expression ";"
void r_Assignment(CharList& target) {
    Scanner& s = scanner();
    s.peekSymbol();
    if (!isLetter(s.currentChar))
        reportError(s, "Regola r_Assignment --> Atteso un identificatore ");
    const std::string_view name = s.symbolText;
    sourceMarks.note(MarkKind::name, s.symbolStart, name);
    if (!variableTable.contains(name)) {
        variableTable.add(name, true, TypeCode::real, s.symbolStart);
    } else if (variableTable.typeOf(name) != TypeCode::real) {
        reportError(s, joinText({"Regola r_Assignment --> Inferenza dei tipi: conflitto fra tipi; "
                                 "la variabile ",
                                 name, " \x8A gi\x85 stata usata con tipo diverso "}));
    }

    acceptAndPeek();
    if (s.symbolText != ":") reportError(s, "Regola r_Assignment --> Atteso un : ");
    acceptAndPeek();
    if (s.symbolText != "=")
        reportError(s, "Regola r_Assignment --> Il : deve essere seguito da =");
    s.acceptSymbol();
    CharList expression;
    r_espr(expression);
    s.peekSymbol();
    if (s.symbolText != ";")
        reportError(s, "Regola r_Assignment --> L'espressione deve essere terminata da ;");

    target.appendText("SETC(");
    target.appendText(name);
    target.appendText(",");
    joinList(expression, target);
    appendLine(target, ");");
    target.appendText(kBreakText);
    acceptAndPeek();
}

// call = name ";" | name argument {"," argument} ";"
void r_Call(CharList& target) {
    Scanner& s = scanner();
    s.peekSymbol();
    const std::string_view name = s.symbolText;
    const std::size_t namePosition = s.symbolStart;
    sourceMarks.note(MarkKind::call, namePosition, name);
    s.acceptSymbol();

    if (!isLetter(s.currentChar)) {
        expectChar(';', "Regola r_Call: Atteso un punto e virgola");
        target.appendText(name);
        appendLine(target, ";");
        s.skipChar();
        s.peekSymbol();
        CalledTable.add(name, 0, namePosition);
        return;
    }

    // The argument text is a list, not a 255-character text, so that a long
    // argument list is never cut short.
    CharList arguments;
    arguments.appendText(" (");
    std::int16_t count = 0;
    s.peekSymbol();
    arguments.appendText(s.symbolText);
    ++count;
    enterArgument(s.symbolText, s.symbolStart);
    s.acceptSymbol();
    while (s.currentChar == ',') {
        s.skipChar();
        s.peekSymbol();
        arguments.appendText(",");
        arguments.appendText(s.symbolText);
        enterArgument(s.symbolText, s.symbolStart);
        s.acceptSymbol();
        ++count;
    }
    expectChar(';', "Regola r_Call:  Atteso un ; in questa posizione ");
    appendLine(arguments, ");");
    target.appendText(name);
    joinList(arguments, target);
    s.skipChar();
    CalledTable.add(name, count, namePosition);
    // Like every other statement, leave the next symbol current: the THEN and
    // ELSE parts of IF and the FOR body look at it without peeking.
    s.peekSymbol();
}

// label = name ":"
void r_Label(CharList& target) {
    Scanner& s = scanner();
    s.peekSymbol();
    const std::string_view name = s.symbolText;
    sourceMarks.note(MarkKind::label, s.symbolStart, name);
    if (!LabelTable.contains(name)) LabelTable.add(upperCase(name));
    target.appendText(name);
    appendLine(target, ":");
    // The programmer sees the body translated so far, up to the new label.
    writeToReport(target);
    acceptAndPeek();
    acceptAndPeek();
}

// comment = "!" the rest of the line
void r_commento(CharList& target) {
    Scanner& s = scanner();
    target.moveToEnd();
    target.appendText("-- ");
    target.moveToEnd();
    target.appendText(s.readComment() + kBreakText);
    target.moveToEnd();
    s.skipChar();
}

}  // namespace pelorin
