// r_espr: one arithmetic expression, copied without blanks into the target,
// with the type inference of every operand name.

#include <cstdint>

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

// Every sub-expression goes into a list of its own and is then joined to the end.
void joinExpression(CharList& target) {
    CharList inner;
    r_espr(inner);
    joinList(inner, target);
}

void reportCountMismatch(std::int16_t expected, const Text& given) {
    reportError(
        scanner(),
        shortText("Regola r_espr ramo Func_call :  La funzione dovrebbe essere chiamata con " +
                  decimalText(expected) + " parametri " + " invece di " + given));
}

// PORTSTATUS(a, b) and FROMPT(p): the controller's own functions.
void functionCall(CharList& target, std::int16_t expected) {
    Scanner& s = scanner();
    const Text name = upperCase(s.symbolText);
    if (name == "PORTSTATUS") {
        target.appendText("TESTI");
    } else if (name == "FROMPT") {
        target.appendText("FROMPT");
    }
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != '(') {
        reportError(s, "Regola r_espr ramo Func_call : Attesa una  parentesi ( ");
    }
    target.appendText("(");
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar == ')') {
        if (expected != 0) {
            reportCountMismatch(expected, "0");
        }
        target.appendText(")");
        s.acceptSymbol();
        s.peekSymbol();
        return;
    }
    long given = 1;
    for (;;) {
        joinExpression(target);
        if (s.currentChar != ',') {
            break;
        }
        target.appendText(",");
        ++given;
        s.acceptSymbol();
        s.peekSymbol();
    }
    if (s.currentChar != ')') {
        reportError(
            s,
            "Regola r_espr ramo Func_call : Attesa una  parentesi di chiusura dopo gli argomenti ");
    }
    target.appendText(")");
    s.acceptSymbol();
    s.peekSymbol();
    if (given != expected) {
        reportCountMismatch(expected, decimalText(given) + " ");
    }
}

}  // namespace

void r_espr(CharList& target) {
    guardStack();
    Scanner& s = scanner();
    s.peekSymbol();

    if (s.currentChar == '(') {
        target.appendText("(");
        s.skipChar();
        s.peekSymbol();
        joinExpression(target);
        s.peekSymbol();
        if (s.currentChar != ')') {
            reportError(s, "Regola r_espr : Attesa la parentesi )");
        }
        target.appendText(")");
        s.skipChar();
        return;
    }

    if (unaryOperatorTable.contains(s.symbolText)) {
        target.appendText(s.symbolText);
        s.acceptSymbol();
        if (s.currentChar != '(') {
            reportError(s, "Regola r_espr : Attesa ( dopo l'operatore unario");
        }
        target.appendText("(");
        s.skipChar();
        joinExpression(target);
        if (s.currentChar != ')') {
            reportError(s,
                        " Regola r_espr : L'argomento dell'operatore unario deve essere terminato "
                        "con una parentesi");
        }
        target.appendText(")");
        s.skipChar();
        return;
    }

    std::int16_t expected = 0;
    if (functionTable.findCount(s.symbolText, expected)) {
        functionCall(target, expected);
        return;
    }

    // A plain operand: a name, a number, or whatever single symbol stands here.
    // It is the symbol peeked above: peeking it again would change nothing.
    if (isLetter(s.currentChar)) {
        const Text& name = s.symbolText;
        bool defined = false;
        TypeCode type = TypeCode::untyped;
        if (!variableTable.lookup(name, defined, type)) {
            variableTable.add(name, false, TypeCode::real);
        } else if (type != TypeCode::real) {
            reportError(
                s, shortText("Inferenza Tipi : Conflitto di Tipi in r_espr -->variabile " + name));
        }
    }
    target.appendText(s.symbolText);
    s.acceptSymbol();

    // The nested r_espr takes the operators after a plain operand itself, so this
    // goes round again only after a group or a function call on the right.
    while (binaryOperatorTable.contains(Text(1, s.currentChar))) {
        target.appendText(Text(1, s.currentChar));
        s.skipChar();
        s.peekSymbol();
        joinExpression(target);
    }
}

}  // namespace pelorin
