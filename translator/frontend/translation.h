#pragma once
// The one start of a translation, from the command line or from a text in
// memory, once the scanner holds the source.

#include "translator/frontend/char_list.h"

namespace pelorin {

// The first symbol peeked, the output list started with its one blank, the
// program read by r_prog, and each unresolved call noted.
void translateOpenedSource(CharList& output);

}  // namespace pelorin
