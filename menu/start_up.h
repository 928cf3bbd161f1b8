#pragma once
// Start-up: the PC's adapter and diskette drives, the message file, DOS version
// and memory checks.

#include "menu/tool_menu.h"

namespace toolmenu {

inline constexpr char messageFileName[] = "MSGMENU.TXT";
inline constexpr int minimumMemoryKb = 192;

// Looks for MSGMENU.TXT on the drives in their order and reads it into
// `messageArea`; false when it opens nowhere.
bool readMessageFile(ToolMenu& menu);

// The checks in their order; ends the program (through DOS) when one fails.
void startUp(ToolMenu& menu);

}  // namespace toolmenu
