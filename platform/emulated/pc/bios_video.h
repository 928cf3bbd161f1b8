#pragma once
// BIOS video services (INT 10h) on the 80 x 25 text screen, page 0.

#include <cstdint>

#include "platform/emulated/pc/pc.h"

namespace platform::bios {

struct CursorPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// Function 00h: text modes 2 and 3 (colour adapter) and 7 (monochrome) clear the
// screen with attribute 07h and home the cursor.
void setVideoMode(Pc& pc, std::uint8_t mode);
std::uint8_t videoMode(const Pc& pc);  // function 0Fh
// The segment of the text screen that the current mode shows.
std::uint16_t videoSegment(const Pc& pc);

void setCursor(Pc& pc, int row, int column);  // function 02h, page 0
CursorPosition cursor(const Pc& pc);          // function 03h

// Function 06h: scrolls the window up by `lines` (0 clears it), filling the
// freed rows with blanks of attribute `fill`.
void scrollUp(Pc& pc, int lines, std::uint8_t fill, int top, int left, int bottom, int right);

// Function 07h: scrolls the window down.
void scrollDown(Pc& pc, int lines, std::uint8_t fill, int top, int left, int bottom, int right);

// The character and attribute at the cursor (function 08h); writing `count`
// copies of a character from the cursor on, with an attribute (09h) or keeping
// the cells' own (0Ah), without moving the cursor.
std::uint16_t cellAtCursor(const Pc& pc);
void writeAtCursor(Pc& pc, std::uint8_t character, int attribute, int count);

// Functions 01h and 03h: the cursor's start and end scan lines.
void setCursorShape(Pc& pc, std::uint16_t shape);
std::uint16_t cursorShape(const Pc& pc);

// Function 0Eh: writes the character at the cursor, keeping the cell's attribute,
// and moves on; handles bell, backspace, line feed and carriage return, and
// scrolls the screen at its foot.
void writeTeletype(Pc& pc, std::uint8_t character);

}  // namespace platform::bios
