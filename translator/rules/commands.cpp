// The robot commands: gripper, moves, jumps, delays, speed and the ports. Each
// reads its statement up to and including the ";" and writes one or two
// controller instructions.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

bool beginsWithLetter(const Text& symbol) {
    return !symbol.empty() && isLetter(symbol.front());
}

// A value that is a name is entered as a real when it is new.
void enterValueName(const Text& symbol) {
    if (beginsWithLetter(symbol) && !variableTable.contains(symbol)) {
        variableTable.add(symbol, false, TypeCode::real);
    }
}

// MOVETO and DMOVETO of a name: a known point moves there, a new name is a real
// holding a joint position.
void moveToName(CharList& target, const char* rule, const char* pointMove, const char* jointMove) {
    Scanner& s = scanner();
    const Text name = s.symbolText;
    const bool known = variableTable.contains(name);
    if (known && variableTable.typeOf(name) != TypeCode::point) {
        reportError(s, shortText(Text(rule) + " : Inferenza Tipi --> La variabile " + name +
                                 " \x8a gi\x85 stata usata con tipo diverso"));
    }
    if (known) {
        target.appendText(pointMove);
    } else {
        variableTable.add(name, false, TypeCode::real);
        target.appendText(jointMove);
    }
    target.appendText(name);
    target.appendText(")");
    s.acceptSymbol();
    if (s.currentChar != ';') {
        reportError(s, "Regola r_Moveto: atteso un ; per finire la frase ");
    }
    target.appendText(";" + kBreakText);
    s.acceptSymbol();
    s.peekSymbol();
}

// The one-value form of both moves.
void jointMove(CharList& target, const Text& value) {
    Scanner& s = scanner();
    target.appendText("ZMOVE( ");
    target.appendText(value);
    target.appendText(" );" + kBreakText);
    s.peekSymbol();
    s.acceptSymbol();
}

// DELAY, LINEAR and SPEED: a number is written as a real.
void timedValue(CharList& target, const char* prefix, const char* missingSemicolon) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    const Text value = s.symbolText;
    enterValueName(value);
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != ';') {
        reportError(s, missingSemicolon);
    }
    target.appendText(prefix);
    target.appendText(value);
    if (value.find('.') == Text::npos && !beginsWithLetter(value)) {
        target.appendText(".0");
    }
    target.appendText(");" + kBreakText);
    s.acceptSymbol();
    s.peekSymbol();
}

// The port, value and time of WAITPORT may be anything but a point.
void checkWaitValue(const Text& symbol) {
    if (!beginsWithLetter(symbol)) {
        return;
    }
    if (!variableTable.contains(symbol)) {
        variableTable.add(symbol, false, TypeCode::real);
    } else if (variableTable.typeOf(symbol) == TypeCode::point) {
        reportError(scanner(), shortText("Inferenza Tipi : Regola r_WaitPort -->  La variabile " +
                                         symbol + " non pu\xa2 essere di tipo POINT "));
    }
}

// Reads one symbol of WAITPORT, checked, and leaves the next one peeked.
Text readWaitValue() {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    const Text value = s.symbolText;
    checkWaitValue(value);
    s.acceptSymbol();
    s.peekSymbol();
    return value;
}

bool symbolIs(const char* upperWord) {
    return upperCase(scanner().symbolText) == upperWord;
}

}  // namespace

void r_Command(CharList& target) {
    Scanner& s = scanner();
    target.moveToEnd();
    const Text word = upperCase(s.symbolText);
    if (word == "GRASP") {
        r_Grasp(target);
    } else if (word == "RELEASE") {
        r_release(target);
    } else if (word == "MOVETO") {
        r_Moveto(target);
    } else if (word == "DMOVETO") {
        r_DMoveto(target);
    } else if (word == "GOTO") {
        r_Goto(target);
    } else if (word == "DELAY") {
        Delay(target);
    } else if (word == "SETPORT") {
        SetPort(target);
    } else if (word == "WAITPORT") {
        r_WaitPort(target);
    } else if (word == "!") {
        r_commento(target);
    } else if (word == "LINEAR") {
        Linear(target);
    } else if (word == "SPEED") {
        Speed(target);
    }
    target.moveToEnd();
    s.peekSymbol();
}

void r_Grasp(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != ';') {
        reportError(s, "Regola r_Grasp : Manca il ; di chiusura");
    }
    s.acceptSymbol();
    s.peekSymbol();
    // The gripper needs a moment to close before the arm moves on.
    target.appendText("GRASP;" + kBreakText + "DELAY(1.0);" + kBreakText);
}

void r_release(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != ';') {
        reportError(s, "Regola r_release : Atteso un ; di chiusura");
    }
    target.appendText("RELEASE;" + kBreakText);
    s.acceptSymbol();
    s.peekSymbol();
}

void r_Moveto(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    if (isLetter(s.currentChar)) {
        moveToName(target, "Regola r_Moveto", "PMOVE(", "ZMOVE(");
        return;
    }
    const Text first = s.symbolText;
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar == ',') {
        // The other three coordinates are read character by character.
        CharList second;
        CharList third;
        CharList fourth;
        s.skipChar();
        readCoordinate(second);
        if (s.currentChar != ',') {
            reportError(s, "Regola r_Moveto: I tre parametri devono essere separati da virgola ");
        }
        s.skipChar();
        readCoordinate(third);
        if (s.currentChar != ',') {
            reportError(s, "Regola r_Moveto: Attesa una virgola prima del 4\xf8 parametro ");
        }
        s.skipChar();
        readCoordinate(fourth);
        if (s.currentChar != ';') {
            reportError(s, "Regola r_Moveto: La Lista parametri termina con ; ");
        }
        target.appendText("PMOVE(pt( ");
        target.appendText(first);
        target.appendText(", ");
        joinList(second, target);
        target.appendText(", ");
        joinList(third, target);
        target.appendText(", ");
        joinList(fourth, target);
        target.appendText(" ));" + kBreakText);
        s.peekSymbol();
        s.skipChar();
    } else if (s.currentChar == ';') {
        jointMove(target, first);
    } else {
        reportError(s, "Regola r_Moveto: Atteso un ; ");
    }
}

void r_DMoveto(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    if (isLetter(s.currentChar)) {
        moveToName(target, "Regola r_DMoveto", "DPMOVE(", "DZMOVE(");
        return;
    }
    const Text first = s.symbolText;
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar == ',') {
        // Unlike MOVETO, the coordinates here are whole symbols, names included.
        auto nextValue = [&s] {
            s.skipChar();
            s.peekSymbol();
            const Text value = s.symbolText;
            s.acceptSymbol();
            s.peekSymbol();
            return value;
        };
        const Text second = nextValue();
        if (s.currentChar != ',') {
            reportError(s, "Regola r_DMoveto: I tre parametri devono essere separati da virgola ");
        }
        const Text third = nextValue();
        if (s.currentChar != ',') {
            reportError(s, "Regola r_DMoveto: Attesa una virgola prima del 4\xf8 parametro ");
        }
        const Text fourth = nextValue();
        if (s.currentChar != ';') {
            reportError(s, "Regola r_DMoveto: La Lista parametri termina con ; ");
        }
        target.appendText("DPMOVE(< ");
        target.appendText(first);
        target.appendText(", ");
        target.appendText(second);
        target.appendText(", ");
        target.appendText(third);
        target.appendText(",");
        target.appendText(fourth);
        target.appendText(" >);" + kBreakText);
        s.acceptSymbol();
        s.peekSymbol();
    } else if (s.currentChar == ';') {
        jointMove(target, first);
    } else {
        reportError(s, "Regola r_DMoveto: Atteso un ; ");
    }
}

void r_Goto(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    const Text label = s.symbolText;
    s.acceptSymbol();
    if (s.currentChar != ';') {
        reportError(s, "Regola r_Goto: Manca un ; dopo GOTO ");
    }
    if (!LabelTable.contains(label)) {
        LabelTable.add(label);
    }
    target.appendText("BRANCH(");
    target.appendText(label);
    target.appendText(");" + kBreakText);
    s.acceptSymbol();
    s.peekSymbol();
}

void Delay(CharList& target) {
    timedValue(target, "DELAY(", "Regola Delay --> Manca un ;");
}

void Linear(CharList& target) {
    timedValue(target, "LINEAR(", "Regola Delay --> Manca un ;");
}

void Speed(CharList& target) {
    timedValue(target, "PAYLOAD(", "Regola Speed --> Manca un ;");
}

void SetPort(CharList& target) {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
    const Text port = s.symbolText;
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != ',') {
        reportError(s, "Manca un parametro a SetPort");
    }
    s.acceptSymbol();
    s.peekSymbol();
    const Text value = s.symbolText;
    s.acceptSymbol();
    s.peekSymbol();
    if (s.currentChar != ';') {
        reportError(s, "Regola SetPort --> Manca un ;");
    }
    target.appendText("WRITEO(");
    target.appendText(port);
    target.appendText(", ");
    target.appendText(value);
    target.appendText(");" + kBreakText);
    s.acceptSymbol();
    s.peekSymbol();
}

void r_WaitPort(CharList& target) {
    Scanner& s = scanner();
    const Text port = readWaitValue();
    if (!symbolIs("UNTILGET")) {
        reportError(s, "Regola r_WaitPort --> Manca o irriconoscibile la parola chiave  UNTILGET ");
    }
    const Text value = readWaitValue();
    if (!symbolIs("FOR")) {
        reportError(s, "Regola r_WaitPort --> Manca o irriconoscibile la  parola chiave FOR");
    }
    const Text time = readWaitValue();
    target.appendText("WAITI( ");
    target.appendText(port);
    target.appendText(", ");
    target.appendText(value);
    target.appendText(", ");
    target.appendText(time);
    if (symbolIs("ANDGOTO")) {
        s.acceptSymbol();
        s.peekSymbol();
        if (!isLetter(s.currentChar)) {
            reportError(
                s,
                "Regola r_WaitPort --> L'etichetta cui saltare deve cominciare con un carattere");
        }
        const Text label = s.symbolText;
        s.acceptSymbol();
        s.peekSymbol();
        target.appendText(", ");
        target.appendText(label);
    }
    if (s.currentChar != ';') {
        reportError(s, "Regola r_WaitPort --> Manca ;");
    }
    s.acceptSymbol();
    s.peekSymbol();
    target.appendText(" );" + kBreakText);
}

}  // namespace pelorin
