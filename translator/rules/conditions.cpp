// r_Comparazione: the condition of an IF, a real variable, a sign and an expression.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rules.h"
#include "translator/tables/tables.h"

namespace pelorin {

void r_Comparazione(CharList& target) {
    Scanner& s = scanner();
    // Each piece starts with a blank: COMPC shows the condition spaced out.
    CharList left;
    CharList sign;
    CharList right;
    left.appendText(" ");
    sign.appendText(" ");
    right.appendText(" ");

    if (!isLetter(s.currentChar)) {
        reportError(s, "Regola r_Comparazione --> Conflitto fra tipi");
    }
    s.peekSymbol();
    const Text name = s.symbolText;
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    if (variableTable.lookup(name, defined, type)) {
        if (variableTable.typeOf(name) != TypeCode::real) {
            reportError(s, shortText(" INFERENZA TIPI : Conflitto tra variabili  in regola "
                                     "r_Comparazione: variabile " +
                                     name));
        }
    } else {
        variableTable.add(name, false, TypeCode::real);
    }
    left.appendText(name);
    s.acceptSymbol();
    s.peekSymbol();

    if (!comparatorTable.contains(s.symbolText)) {
        reportError(s, " Regola r_Comparazione: Tale operatore di confronto non \x8a ammesso ");
    }
    sign.appendText(s.symbolText);
    s.acceptSymbol();
    s.peekSymbol();

    r_espr(right);

    CharList::appendList(left, target);
    CharList::appendList(sign, target);
    CharList::appendList(right, target);
}

}  // namespace pelorin
