#pragma once
// The menu loop: draw, prompt for a choice, act on it.

#include "menu/tool_menu.h"

namespace toolmenu {

// Blanks and reads the choice cell; returns the typed character minus "0".
int readChoice(ToolMenu& menu);

// Choice 0, and a load that fails past help: clears the screen, makes the
// start drive current again and ends the program.
[[noreturn]] void endMenu(ToolMenu& menu);

[[noreturn]] void menuLoop(ToolMenu& menu);

}  // namespace toolmenu
