#pragma once
// Small steps every rule file of the statements, declarations and subroutines
// repeats: the line-break text and joining a sub-rule's list into the target.

#include "translator/frontend/char_list.h"
#include "translator/frontend/text.h"

namespace pelorin {

inline const Text kBreakText(1, kLineBreak);

// The sub-rule's text after the target's last character, the cursor following it.
inline void joinList(const CharList& part, CharList& target) {
    CharList::appendList(part, target);
    target.moveToEnd();
}

}  // namespace pelorin
