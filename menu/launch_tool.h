#pragma once
// Loading and starting a tool, and regaining control when it ends.

#include "menu/tool_menu.h"
#include "platform/emulated/pc/far_callbacks.h"

namespace toolmenu {

enum class LaunchOutcome {
    toolRan,    // the tool ran and ended: redraw the menu
    notLoaded,  // not found, or a disk error: a message shows, prompt again
};

// Ends the menu itself when the load fails in any other way.
LaunchOutcome launchTool(ToolMenu& menu, int choice);

// INT 24h while a tool is being loaded: a drive that is not ready, or a
// command its device does not know, is a file not found (2); every other
// disk error is 32. Returns straight to the menu's load call.
[[noreturn]] void loadErrorHandler(const platform::Registers& registers);

// Where DOS goes when a started tool ends or is broken off.
[[noreturn]] void toolReturn(ToolMenu& menu);

// Places the two routines at their far addresses in the menu's code segment.
void installMenuRoutines(ToolMenu& menu);

}  // namespace toolmenu
