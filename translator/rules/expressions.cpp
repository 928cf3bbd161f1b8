// r_espr: one arithmetic expression, copied without blanks into the target,
// with the type inference of every operand name.

#include <cstdint>

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

void reportCountMismatch(std::int16_t expected, std::string_view given) {
    reportError(
        scanner(),
        joinText({"Regola r_espr ramo Func_call :  La funzione dovrebbe essere chiamata con ",
                  decimalText(expected), " parametri ", " invece di ", given}));
}

// function = ("PORTSTATUS" | "FROMPT") "(" [expression {"," expression}] ")"
void functionCall(CharList& target, std::int16_t expected) {
    Scanner& s = scanner();
    if (symbolIs("PORTSTATUS")) {
        target.appendText("TESTI");
    } else if (symbolIs("FROMPT")) {
        target.appendText("FROMPT");
    }
    acceptAndPeek();
    expectChar('(', "Regola r_espr ramo Func_call : Attesa una  parentesi ( ");
    target.appendText("(");
    acceptAndPeek();
    if (s.currentChar == ')') {
        if (expected != 0) reportCountMismatch(expected, "0");
        target.appendText(")");
        acceptAndPeek();
        return;
    }
    long given = 1;
    for (;;) {
        r_espr(target);
        if (s.currentChar != ',') break;
        target.appendText(",");
        ++given;
        acceptAndPeek();
    }
    expectChar(
        ')',
        "Regola r_espr ramo Func_call : Attesa una  parentesi di chiusura dopo gli argomenti ");
    target.appendText(")");
    acceptAndPeek();
    if (given != expected) reportCountMismatch(expected, decimalText(given) + " ");
}

// One operand at the symbol peeked. Answers true for a plain operand (a name,
// a number, or whatever single symbol stands there), after which operators may
// follow; a group or a call is the whole expression of its rule.
bool readOperand(CharList& target) {
    Scanner& s = scanner();
    // group = "(" expression ")"
    if (s.currentChar == '(') {
        target.appendText("(");
        s.skipChar();
        s.peekSymbol();
        r_espr(target);
        s.peekSymbol();
        expectChar(')', "Regola r_espr : Attesa la parentesi )");
        target.appendText(")");
        s.skipChar();
        return false;
    }

    // unary = ("sin" | "cos" | ... ) "(" expression ")"
    if (symbolIn(unaryOperatorTable)) {
        target.appendText(s.symbolText);
        s.acceptSymbol();
        expectChar('(', "Regola r_espr : Attesa ( dopo l'operatore unario");
        target.appendText("(");
        s.skipChar();
        r_espr(target);
        expectChar(')',
                   " Regola r_espr : L'argomento dell'operatore unario deve essere terminato "
                   "con una parentesi");
        target.appendText(")");
        s.skipChar();
        return false;
    }

    std::int16_t expected = 0;
    if (functionTable.findCount(s.symbolText, expected)) {
        functionCall(target, expected);
        return false;
    }

    if (isLetter(s.currentChar)) {
        const std::string_view name = s.symbolText;
        sourceMarks.note(MarkKind::name, s.symbolStart, name);
        bool defined = false;
        TypeCode type = TypeCode::untyped;
        if (!variableTable.lookup(name, defined, type)) {
            variableTable.add(name, false, TypeCode::real, s.symbolStart);
        } else if (type != TypeCode::real) {
            reportError(
                s, joinText({"Inferenza Tipi : Conflitto di Tipi in r_espr -->variabile ", name}));
        }
    }
    target.appendText(s.symbolText);
    s.acceptSymbol();
    return true;
}

bool atBinaryOperator() {
    const char c = scanner().currentChar;
    return binaryOperatorTable.contains(std::string_view(&c, 1));
}

}  // namespace

// expression = group | unary | function | operand {operator (group | unary | function | operand)}
//
// The operand after an operator is an expression of its own in the grammar;
// read here in the same loop, as its operators would be, so that a long chain
// of operators neither nests the stack nor the text. The target's cursor is at
// its end, so each piece goes right behind the last.
void r_espr(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    s.peekSymbol();
    if (!readOperand(target)) return;
    while (atBinaryOperator()) {
        target.appendText(std::string_view(&s.currentChar, 1));
        s.skipChar();
        s.peekSymbol();
        readOperand(target);
    }
}

}  // namespace pelorin
