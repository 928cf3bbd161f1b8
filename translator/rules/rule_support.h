#pragma once
// The small vocabulary the rules are written in: the line-break text, joining
// a sub-rule's list into the target, and the steps over the scanner's symbols
// that every rule repeats.

#include <string_view>

#include "translator/frontend/char_list.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/scanner.h"
#include "translator/frontend/text.h"
#include "translator/tables/keyword_table.h"

namespace pelorin {

inline const Text kBreakText(1, kLineBreak);

// The text and a line break after the cursor, the cursor following them.
inline void appendLine(CharList& target, std::string_view text) {
    target.appendText(text);
    target.appendText(std::string_view(&kLineBreak, 1));
}

// The sub-rule's text after the target's last character, the cursor following it.
inline void joinList(const CharList& part, CharList& target) {
    CharList::appendList(part, target);
    target.moveToEnd();
}

// Accepts the symbol held and peeks at the next one.
inline void acceptAndPeek() {
    Scanner& s = scanner();
    s.acceptSymbol();
    s.peekSymbol();
}

// The symbol held is one of the table's words.
inline bool symbolIn(const KeywordTable& table) {
    const Scanner& s = scanner();
    return table.contains(s.symbolText, s.symbolNumber());
}

// The symbol held is this word (upper case), in any case.
inline bool symbolIs(std::string_view upperWord) {
    return sameText(scanner().symbolText, upperWord);
}

// The character at the cursor is `c`, or the run stops with `message`.
inline void expectChar(char c, std::string_view message) {
    if (scanner().currentChar != c) reportError(scanner(), message);
}

// The symbol held is this word (upper case, any case in the source), or the
// run stops with `message`.
inline void expectWord(std::string_view upperWord, std::string_view message) {
    if (!symbolIs(upperWord)) reportError(scanner(), message);
}

// Texts joined into one message (the message is cut to 255 where it is reported).
inline Text joinText(std::initializer_list<std::string_view> pieces) {
    Text text;
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

}  // namespace pelorin
