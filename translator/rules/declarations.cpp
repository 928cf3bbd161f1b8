// The CONST and VAR sections, point literals, and the small readers of names
// and coordinates that other rules share.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/listings.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {

namespace {

// "... è già stata usata ": r_var gives r_const's text, as it always has.
[[noreturn]] void alreadyUsed(const Scanner& s, std::string_view name) {
    reportError(s, joinText({"Inferenza Tipi --> Regola <r_const> : La costante ", name,
                             " \x8A gi\x85 stata usata "}));
}

// A sign is enough here; the symbol that follows is then copied as the scanner delivers it.
bool startsNumber(char c) {
    return isDigit(c) || c == '+' || c == '-';
}

// One section: its members up to END, each translated by `member` into a list
// of its own and joined to the target.
void readSection(CharList& target, void (*member)(CharList&)) {
    Scanner& s = scanner();
    // Steps over the word CONST or VAR, so that the loop starts on the first name or on END.
    acceptAndPeek();
    // The loop also ends on a symbol that is no name, such as the 7 in CONST A 5; 7. The caller
    // must therefore check that END was really reached.
    while (isLetter(s.currentChar) && !symbolIs("END")) {
        CharList declaration;
        member(declaration);
        joinList(declaration, target);
        s.peekSymbol();
    }
}

}  // namespace

// declarations = [CONST {constant} END] [VAR {variable} END]
void r_decl(CharList& target) {
    Scanner& s = scanner();
    s.peekSymbol();
    // Written before either section is looked for, so a program without declarations has these
    // line breaks too.
    target.appendText(" " + kBreakText + kBreakText);

    if (symbolIs("CONST")) {
        readSection(target, r_const);
        if (!symbolIs("END")) reportError(s, "Regola r_decl: Atteso un END");
        s.acceptSymbol();
    }

    // Needed in both cases: after a CONST section END has been accepted but the next symbol not
    // yet looked at. As VAR is tested only from here on, a CONST after it is left to the rules for
    // statements.
    s.peekSymbol();
    if (symbolIs("VAR")) {
        readSection(target, r_var);
        if (!symbolIs("END")) reportError(s, "Regola r_decl : atteso un END");
        acceptAndPeek();
    }
}

// constant = name (number ";" | point)
void r_const(CharList& target) {
    Scanner& s = scanner();
    s.peekSymbol();
    // Name and position are kept now, because the scanner's fields describe later symbols by the
    // time the table entry is made.
    const std::string_view name = s.symbolText;
    const std::size_t position = s.symbolStart;
    target.appendText(name);
    s.acceptSymbol();

    // Holds for the number form; the point form below replaces it.
    TypeCode type = TypeCode::constant;
    s.peekSymbol();
    if (symbolIs("PT")) {
        CharList point;
        r_point(point);
        target.appendText(" :  NEW ");
        joinList(point, target);
        type = TypeCode::point;
    } else if (startsNumber(s.currentChar)) {
        s.peekSymbol();
        target.appendText(" :  NEW ");
        target.appendText(s.symbolText);
        appendLine(target, " ;");
        s.acceptSymbol();
        expectChar(';', "Regola r_const : atteso un ;");
        s.skipChar();
    } else {
        reportError(s, "Regola r_const: atteso un PT");
    }

    // Tested only when the declaration has been read to its semicolon, so for CONST A 1; a 2; END
    // the error position is at END and not at the second name.
    if (variableTable.contains(name)) alreadyUsed(s, name);
    variableTable.add(name, true, type, position);
}

// variable = name ";"
void r_var(CharList& target) {
    Scanner& s = scanner();
    // A variable adds just this blank to the section; its name goes into the table and not into
    // the target.
    target.appendText(" ");
    s.peekSymbol();
    const std::string_view name = s.symbolText;
    const std::size_t position = s.symbolStart;
    s.acceptSymbol();
    expectChar(';', "Regola r_var : atteso un ;");
    s.skipChar();

    if (variableTable.contains(name)) {
        // Has to come before alreadyUsed, which does not return.
        listVariables(variableTable);
        alreadyUsed(s, name);
    }
    // Entered as defined although no value is set yet. This lets r_Statement accept the name as
    // the control variable of a FOR, where a real that is not defined is refused.
    variableTable.add(name, true, TypeCode::real, position);
}

// point = PT "(" coordinate "," coordinate "," coordinate "," coordinate ")" ";"
void r_point(CharList& target) {
    Scanner& s = scanner();
    // Copies the keyword as the source spells it, so pt stays pt.
    target.appendText(s.symbolText);
    s.acceptSymbol();
    expectChar('(', "Regola r_point: Attesa la ( ");
    s.skipChar();
    target.appendText("(");

    // Three coordinates end with a comma; the fourth is read after the loop because a parenthesis
    // follows it.
    for (int separator = 0; separator < 3; ++separator) {
        CharList coordinate;
        readCoordinate(coordinate);
        joinList(coordinate, target);
        expectChar(',', "Regola r_point: atteso un ,");
        target.appendText(", ");
        s.skipChar();
    }
    CharList last;
    readCoordinate(last);
    joinList(last, target);

    expectChar(')', "Regola r_point: atteso una )");
    target.appendText(")");
    s.skipChar();
    expectChar(';', "Regola r_point: atteso un ;");
    appendLine(target, ";");
    s.skipChar();
}

// name (entered as untyped when new)
void readVariableName(CharList& target) {
    Scanner& s = scanner();
    if (!isLetter(s.currentChar)) reportError(s, " Un identificatore inizia con un carattere ");
    target.clear();
    s.peekSymbol();
    const std::string_view name = s.symbolText;
    const std::size_t position = s.symbolStart;
    target.appendText(name);
    s.acceptSymbol();
    // A name already in the table keeps its type and flag. The control variable of a FOR is such a
    // case, as r_Statement enters it as real before calling this.
    if (!variableTable.contains(name)) variableTable.add(name, false, TypeCode::untyped, position);
}

// name
void readSubroutineName(CharList& target) {
    Scanner& s = scanner();
    if (!isLetter(s.currentChar))
        reportError(s, " Il nome della subroutine deve cominciare con una lettera");
    target.clear();
    s.peekSymbol();
    target.appendText(s.symbolText);
    s.acceptSymbol();
}

// coordinate = ["+" | "-"] {digit} ["." {digit}]
// Character by character, so blanks and line ends inside the number vanish.
void readCoordinate(CharList& target) {
    Scanner& s = scanner();
    target.clear();
    // The cursor is moved to the end before each insertion, so the characters keep the order of
    // the source.
    const auto take = [&] {
        target.moveToEnd();
        target.insertAfterCursor(s.currentChar);
        s.skipChar();
    };
    // A sign counts only at the start; a later one ends the coordinate and meets the caller's
    // expectChar.
    if (s.currentChar == '+' || s.currentChar == '-') take();
    while (isDigit(s.currentChar)) take();
    // Digits are optional on both sides of the point, so 3. and .5 pass, and so does an empty
    // coordinate: PT(,,,) is accepted.
    if (s.currentChar == '.') {
        take();
        while (isDigit(s.currentChar)) take();
    }
}

}  // namespace pelorin
