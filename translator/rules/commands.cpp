// The robot commands: gripper, moves, jumps, delays, speed and the ports. Each
// reads its statement up to and including the ";" and writes one or two
// controller instructions.

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/rules/rule_support.h"
#include "translator/rules/rules.h"
#include "translator/tables/source_marks.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

bool beginsWithLetter(std::string_view symbol) {
    return !symbol.empty() && isLetter(symbol.front());
}

// A value that is a name is entered as a real when it is new.
void enterValueName(std::string_view symbol, std::size_t position) {
    // Noted for numbers as well as names, and before the table is touched. A name already in the
    // table keeps its entry and its type; only an unknown one is added.
    sourceMarks.noteValue(position, symbol);
    if (beginsWithLetter(symbol) && !variableTable.contains(symbol)) {
        variableTable.add(symbol, false, TypeCode::real, position);
    }
}

// MOVETO and DMOVETO of a name: a known point moves there, a new name is a real
// holding a joint position.
void moveToName(CharList& target, const char* rule, const char* pointMove, const char* jointMove) {
    Scanner& s = scanner();
    const std::string_view name = s.symbolText;
    // The mark needs symbolStart as it is now, before acceptSymbol below moves the scanner past
    // the name.
    sourceMarks.note(MarkKind::name, s.symbolStart, name);
    const bool known = variableTable.contains(name);
    if (known && variableTable.typeOf(name) != TypeCode::point) {
        // Each \x escape in these messages is followed by a blank on purpose of the syntax: a
        // hexadecimal escape takes in every hex digit after it, so a letter from a to f placed
        // directly behind one would change the byte.
        reportError(s, joinText({rule, " : Inferenza Tipi --> La variabile ", name,
                                 " \x8a gi\x85 stata usata con tipo diverso"}));
    }
    if (known) {
        // Both prefixes already hold the opening bracket, and the name and ")" complete the call.
        // After `CONST home PT(1,2,3,4); END`, `MOVETO home;` gives `PMOVE(home);`, while an
        // unknown z gives `ZMOVE(z);`.
        target.appendText(pointMove);
    } else {
        variableTable.add(name, false, TypeCode::real, s.symbolStart);
        target.appendText(jointMove);
    }
    target.appendText(name);
    target.appendText(")");
    s.acceptSymbol();
    expectChar(';', "Regola r_Moveto: atteso un ; per finire la frase ");
    appendLine(target, ";");
    acceptAndPeek();
}

// The one-value form of both moves.
void jointMove(CharList& target, std::string_view value) {
    Scanner& s = scanner();
    target.appendText("ZMOVE( ");
    target.appendText(value);
    appendLine(target, " );");
    // Takes the ";" without peeking beyond it. The closing peek in r_Command brings up the next
    // statement's first symbol.
    s.peekSymbol();
    s.acceptSymbol();
}

// DELAY, LINEAR and SPEED: a number is written as a real.
void timedValue(CharList& target, const char* prefix, const char* missingSemicolon) {
    Scanner& s = scanner();
    // On entry the keyword is peeked but not yet accepted, as r_Command left it. This call accepts
    // it and brings up the value; the next one accepts the value and brings up what should be the
    // ";".
    acceptAndPeek();
    const std::string_view value = s.symbolText;
    enterValueName(value, s.symbolStart);
    acceptAndPeek();
    expectChar(';', missingSemicolon);
    target.appendText(prefix);
    target.appendText(value);
    // Only a number without a dot gets the suffix: 2 becomes 2.0 and -3 becomes -3.0, while 0.5,
    // `2.` and the name t are written as they stand.
    if (value.find('.') == std::string_view::npos && !beginsWithLetter(value)) {
        target.appendText(".0");
    }
    appendLine(target, ");");
    acceptAndPeek();
}

// The port, value and time of WAITPORT may be anything but a point.
void checkWaitValue(std::string_view symbol, std::size_t position) {
    sourceMarks.noteValue(position, symbol);
    // Numbers stop here: they have been noted as values but have no type to check.
    if (!beginsWithLetter(symbol)) {
        return;
    }
    // An unknown name is entered as a real. For a known one every type except point passes, so no
    // other mismatch is reported here.
    if (!variableTable.contains(symbol)) {
        variableTable.add(symbol, false, TypeCode::real, position);
    } else if (variableTable.typeOf(symbol) == TypeCode::point) {
        reportError(scanner(), joinText({"Inferenza Tipi : Regola r_WaitPort -->  La variabile ",
                                         symbol, " non pu\xa2 essere di tipo POINT "}));
    }
}

// Reads one symbol of WAITPORT, checked, and leaves the next one peeked.
std::string_view readWaitValue() {
    Scanner& s = scanner();
    // Accepts the word in front of the value: WAITPORT on the first call, then UNTILGET, then FOR.
    acceptAndPeek();
    const std::string_view value = s.symbolText;
    // Checked while the value is still the current symbol, so that a type error is placed on it:
    // with p a point, `WAITPORT p UNTILGET 1 FOR 2;` is reported at `p UNTILGET`, not at the
    // keyword after it.
    checkWaitValue(value, s.symbolStart);
    acceptAndPeek();
    return value;
}

}  // namespace

// command = GRASP ... | RELEASE ... | MOVETO ... | DMOVETO ... | GOTO ... | DELAY ... |
//           SETPORT ... | WAITPORT ... | "!" ... | LINEAR ... | SPEED ...
void r_Command(CharList& target) {
    Scanner& s = scanner();
    target.moveToEnd();
    // The word is only peeked here, and the chosen rule accepts it. The case labels need
    // wordNumber to be a constant expression, and two words with the same number would not
    // compile. Keywords match in any case: `grasp`, `Delay` and `WaitPort` all reach their rules.
    switch (s.symbolNumber()) {
        case wordNumber("GRASP"):
            r_Grasp(target);
            break;
        case wordNumber("RELEASE"):
            r_release(target);
            break;
        case wordNumber("MOVETO"):
            r_Moveto(target);
            break;
        case wordNumber("DMOVETO"):
            r_DMoveto(target);
            break;
        case wordNumber("GOTO"):
            r_Goto(target);
            break;
        case wordNumber("DELAY"):
            Delay(target);
            break;
        case wordNumber("SETPORT"):
            SetPort(target);
            break;
        case wordNumber("WAITPORT"):
            r_WaitPort(target);
            break;
        case wordNumber("!"):
            r_commento(target);
            break;
        case wordNumber("LINEAR"):
            Linear(target);
            break;
        case wordNumber("SPEED"):
            Speed(target);
            break;
        // A word that is no command writes nothing and reports nothing; it is still the current
        // symbol afterwards.
        default:
            break;
    }
    target.moveToEnd();
    // Some rules end on acceptSymbol or skipChar and have not peeked, others end on acceptAndPeek
    // and have. Peeking here serves both, and relies on a second peek finding the same symbol
    // again.
    s.peekSymbol();
}

// GRASP ";"
void r_Grasp(CharList& target) {
    acceptAndPeek();
    // expectChar only tests the current character; the ";" itself is taken by the acceptAndPeek
    // after it.
    expectChar(';', "Regola r_Grasp : Manca il ; di chiusura");
    acceptAndPeek();
    // The gripper needs a moment to close before the arm moves on.
    appendLine(target, "GRASP;");
    appendLine(target, "DELAY(1.0);");
}

// RELEASE ";"
void r_release(CharList& target) {
    acceptAndPeek();
    expectChar(';', "Regola r_release : Atteso un ; di chiusura");
    appendLine(target, "RELEASE;");
    acceptAndPeek();
}

// MOVETO (name | number | number "," coordinate "," coordinate "," coordinate) ";"
void r_Moveto(CharList& target) {
    Scanner& s = scanner();
    acceptAndPeek();
    // A peeked symbol is not consumed, so currentChar is still its first character and tells a
    // name from a number.
    if (isLetter(s.currentChar)) {
        moveToName(target, "Regola r_Moveto", "PMOVE(", "ZMOVE(");
        return;
    }
    // This view is written out long after the scanner has moved on, so the characters behind
    // symbolText must stay in place while the statement is read. The other rules here keep views
    // in the same way.
    const std::string_view first = s.symbolText;
    acceptAndPeek();
    // The character after the first number picks the form: a comma means four coordinates, a ";"
    // means the single value, as in `MOVETO 120;`, which gives `ZMOVE( 120 );`.
    if (s.currentChar == ',') {
        // The other three coordinates are read character by character.
        CharList second;
        CharList third;
        CharList fourth;
        s.skipChar();
        // Starts just after the comma and stops at the first character that cannot belong to the
        // coordinate, which expectChar then tests. In `MOVETO 1, x, 3, 4;` it stops at once on x,
        // so the missing comma is reported there. Blanks and line ends within a coordinate are
        // dropped: `+2 . 5` is written +2.5.
        readCoordinate(second);
        expectChar(',', "Regola r_Moveto: I tre parametri devono essere separati da virgola ");
        s.skipChar();
        readCoordinate(third);
        expectChar(',', "Regola r_Moveto: Attesa una virgola prima del 4\xf8 parametro ");
        s.skipChar();
        readCoordinate(fourth);
        expectChar(';', "Regola r_Moveto: La Lista parametri termina con ; ");
        // Nothing is written until all four coordinates and the ";" have been read. `MOVETO 100,
        // 250.5, -30, 90;` gives `PMOVE(pt( 100, 250.5, -30, 90 ));`, the last brackets closing pt
        // and PMOVE.
        target.appendText("PMOVE(pt( ");
        target.appendText(first);
        target.appendText(", ");
        // The source list comes first and the list that grows second.
        joinList(second, target);
        target.appendText(", ");
        joinList(third, target);
        target.appendText(", ");
        joinList(fourth, target);
        appendLine(target, " ));");
        s.peekSymbol();
        // Takes the ";" as a bare character; the next symbol is again left to the closing peek in
        // r_Command.
        s.skipChar();
    } else if (s.currentChar == ';') {
        jointMove(target, first);
    } else {
        reportError(s, "Regola r_Moveto: Atteso un ; ");
    }
}

// DMOVETO (name | value | value "," value "," value "," value) ";"
void r_DMoveto(CharList& target) {
    Scanner& s = scanner();
    acceptAndPeek();
    if (isLetter(s.currentChar)) {
        moveToName(target, "Regola r_DMoveto", "DPMOVE(", "DZMOVE(");
        return;
    }
    const std::string_view first = s.symbolText;
    acceptAndPeek();
    if (s.currentChar == ',') {
        // Unlike MOVETO, the coordinates here are whole symbols, names included.
        auto nextValue = [&s] {
            // Entered with the comma as the current character, and left with the character after
            // the value current, ready for the next expectChar. The calls below must therefore
            // alternate with the comma checks in the order of the source.
            s.skipChar();
            s.peekSymbol();
            const std::string_view value = s.symbolText;
            // Noted as a value but not entered in variableTable, so the x of `DMOVETO 1, x, 3, 4;`
            // gets no type here.
            sourceMarks.noteValue(s.symbolStart, value);
            acceptAndPeek();
            return value;
        };
        const std::string_view second = nextValue();
        expectChar(',', "Regola r_DMoveto: I tre parametri devono essere separati da virgola ");
        const std::string_view third = nextValue();
        expectChar(',', "Regola r_DMoveto: Attesa una virgola prima del 4\xf8 parametro ");
        const std::string_view fourth = nextValue();
        expectChar(';', "Regola r_DMoveto: La Lista parametri termina con ; ");
        target.appendText("DPMOVE(< ");
        target.appendText(first);
        target.appendText(", ");
        target.appendText(second);
        target.appendText(", ");
        target.appendText(third);
        // No blank follows this comma, unlike the two before it. The output is compared character
        // by character in the tests: `DPMOVE(< 0, 10, 0,0 >);`.
        target.appendText(",");
        target.appendText(fourth);
        appendLine(target, " >);");
        acceptAndPeek();
    } else if (s.currentChar == ';') {
        jointMove(target, first);
    } else {
        reportError(s, "Regola r_DMoveto: Atteso un ; ");
    }
}

// GOTO label ";"
void r_Goto(CharList& target) {
    Scanner& s = scanner();
    acceptAndPeek();
    const std::string_view label = s.symbolText;
    // Marked before the label is accepted, while symbolStart still points at it. No letter is
    // required, so `GOTO 5;` gives `BRANCH(5);`.
    sourceMarks.note(MarkKind::jump, s.symbolStart, label);
    s.acceptSymbol();
    expectChar(';', "Regola r_Goto: Manca un ; dopo GOTO ");
    // Keeps each label in the table once. The lookup ignores case, so `GOTO later; GOTO Later;`
    // adds one entry, yet each BRANCH below keeps the spelling of its own statement.
    if (!LabelTable.contains(label)) {
        LabelTable.add(label);
    }
    target.appendText("BRANCH(");
    target.appendText(label);
    appendLine(target, ");");
    acceptAndPeek();
}

// DELAY value ";"
void Delay(CharList& target) {
    timedValue(target, "DELAY(", "Regola Delay --> Manca un ;");
}

// LINEAR value ";"
void Linear(CharList& target) {
    timedValue(target, "LINEAR(", "Regola Delay --> Manca un ;");
}

// SPEED value ";"
void Speed(CharList& target) {
    timedValue(target, "PAYLOAD(", "Regola Speed --> Manca un ;");
}

// SETPORT value "," value ";"
void SetPort(CharList& target) {
    Scanner& s = scanner();
    acceptAndPeek();
    const std::string_view port = s.symbolText;
    // Both operands are only marked: they are not typed, not entered in variableTable and not
    // given a ".0", so `SETPORT 3, 1;` gives `WRITEO(3, 1);`.
    sourceMarks.noteValue(s.symbolStart, port);
    acceptAndPeek();
    expectChar(',', "Manca un parametro a SetPort");
    acceptAndPeek();
    const std::string_view value = s.symbolText;
    sourceMarks.noteValue(s.symbolStart, value);
    acceptAndPeek();
    expectChar(';', "Regola SetPort --> Manca un ;");
    target.appendText("WRITEO(");
    target.appendText(port);
    target.appendText(", ");
    target.appendText(value);
    appendLine(target, ");");
    acceptAndPeek();
}

// WAITPORT value UNTILGET value FOR value [ANDGOTO label] ";"
void r_WaitPort(CharList& target) {
    Scanner& s = scanner();
    // Each read leaves the following word peeked, which is what symbolIs tests. That word is
    // accepted by the next read, so a keyword must be checked between two reads and not consumed
    // here.
    const std::string_view port = readWaitValue();
    if (!symbolIs("UNTILGET")) {
        reportError(s, "Regola r_WaitPort --> Manca o irriconoscibile la parola chiave  UNTILGET ");
    }
    const std::string_view value = readWaitValue();
    if (!symbolIs("FOR")) {
        reportError(s, "Regola r_WaitPort --> Manca o irriconoscibile la  parola chiave FOR");
    }
    const std::string_view time = readWaitValue();
    target.appendText("WAITI( ");
    target.appendText(port);
    target.appendText(", ");
    target.appendText(value);
    target.appendText(", ");
    target.appendText(time);
    // The jump is optional and becomes a fourth argument: `WAITPORT 2 UNTILGET 1 FOR 30 ANDGOTO
    // nopart;` gives `WAITI( 2, 1, 30, nopart );`, and without it the call closes after the time.
    if (symbolIs("ANDGOTO")) {
        acceptAndPeek();
        // ANDGOTO has just been accepted, so the current character is the first one of the label.
        // GOTO makes no such test.
        if (!isLetter(s.currentChar)) {
            reportError(
                s,
                "Regola r_WaitPort --> L'etichetta cui saltare deve cominciare con un carattere");
        }
        const std::string_view label = s.symbolText;
        // The label is marked as a jump but, unlike the one of GOTO, not added to LabelTable.
        sourceMarks.note(MarkKind::jump, s.symbolStart, label);
        acceptAndPeek();
        target.appendText(", ");
        target.appendText(label);
    }
    // Reached with or without a label; in both cases the symbol after the last operand has been
    // peeked and must be the ";".
    expectChar(';', "Regola r_WaitPort --> Manca ;");
    acceptAndPeek();
    appendLine(target, " );");
}

}  // namespace pelorin
