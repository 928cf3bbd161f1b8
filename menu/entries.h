#pragma once
// Choice 6: typing new values into the three entries.

#include "menu/tool_menu.h"

namespace toolmenu {

void editEntries(ToolMenu& menu);

}  // namespace toolmenu
