// r_Comparazione: the condition of an IF, a real variable, a sign and an expression.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {

// comparison = name (">" | "<" | "=") expression
void r_Comparazione(CharList& target) {
    Scanner& s = scanner();
    if (!isLetter(s.currentChar)) {
        reportError(s, "Regola r_Comparazione --> Conflitto fra tipi");
    }
    s.peekSymbol();
    const std::string_view name = s.symbolText;
    sourceMarks.note(MarkKind::name, s.symbolStart, name);
    bool defined = false;
    TypeCode type = TypeCode::untyped;
    if (variableTable.lookup(name, defined, type)) {
        if (type != TypeCode::real) {
            reportError(s, joinText({" INFERENZA TIPI : Conflitto tra variabili  in regola "
                                     "r_Comparazione: variabile ",
                                     name}));
        }
    } else {
        variableTable.add(name, false, TypeCode::real, s.symbolStart);
    }
    acceptAndPeek();
    if (!symbolIn(comparatorTable)) {
        reportError(s, " Regola r_Comparazione: Tale operatore di confronto non \x8a ammesso ");
    }
    const std::string_view sign = s.symbolText;
    acceptAndPeek();

    // Each piece starts with a blank: COMPC shows the condition spaced out.
    CharList right;
    right.appendText(" ");
    r_espr(right);

    target.appendText(" ");
    target.appendText(name);
    target.appendText(" ");
    target.appendText(sign);
    CharList::appendList(right, target);
}

}  // namespace pelorin
