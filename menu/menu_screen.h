#pragma once
// The menu's screen: text straight into video memory, the frame, the menu.

#include <cstdint>
#include <span>

#include "menu/tool_menu.h"

namespace toolmenu {

// The fixed line under the title on the first screen (55 characters).
inline constexpr char bannerLine[] = "Type the number of a tool and press Enter, or 0 to end.";

// Puts `count` characters of `text` into video memory from row, column on,
// each with `attribute`; the cursor does not move.
void putText(ToolMenu& menu, std::span<const std::uint8_t> text, int count, int row, int column,
             std::uint8_t attribute);
// A message record, all 40 bytes, drawn at row, column.
void drawRecord(ToolMenu& menu, int k, int row, int column, std::uint8_t attribute);
// A message record through the DOS print-string service: up to its "$", and
// never past the record's own 40 bytes.
void printRecord(ToolMenu& menu, int k);

void drawFrame(ToolMenu& menu);
void drawMenu(ToolMenu& menu);

}  // namespace toolmenu
