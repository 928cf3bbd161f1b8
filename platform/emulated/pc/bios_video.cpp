/*
 * Serves the text screen with no variables of its own: the mode, cursor and cursor shape are read
 * from and written to the BIOS data area in the PC's memory, and the characters to the text
 * segment. The stored mode picks that segment, so it has to be in place before a cell is touched.
 * Setting a mode and teletype output both build on the scrolling and cursor functions here, with
 * positions counted from 0.
 */
#include "platform/emulated/pc/bios_video.h"

#include <algorithm>

#include "platform/emulated/pc/bios_equipment.h"

namespace platform::bios {
namespace {

// Looks the segment up on each call, so cells follow the mode byte as soon as it changes.
FarAddress cellAt(const Pc& pc, int row, int column) {
    return FarAddress{videoSegment(pc), cellOffset(row, column)};
}

}  // namespace

void setVideoMode(Pc& pc, std::uint8_t mode) {
    // Bit 7 is dropped, so 83h sets mode 3 and still clears the screen; the INT 10h service
    // handles the keep-screen request itself.
    mode &= 0x7F;
    if (mode != 2 && mode != 3 && mode != 7) return;  // only the 80-column text modes exist here
    // Must come before the clearing below, which finds its segment through this byte.
    pc.memory.writeByte(biosData::videoMode, mode);
    pc.memory.writeWord(biosData::screenColumns, textColumns);
    pc.memory.writeByte(biosData::activePage, 0);
    pc.memory.writeByte(biosData::screenRowsMinusOne, textRows - 1);
    pc.memory.writeWord(biosData::pageBytes, 0x1000);
    pc.memory.writeWord(biosData::pageStart, 0);
    pc.memory.writeWord(biosData::characterHeight, 16);
    pc.memory.writeWord(biosData::crtcPort, mode == 7 ? 0x3B4 : 0x3D4);
    setCursorShape(pc, mode == 7 ? 0x0B0C : 0x0607);
    scrollUp(pc, 0, 0x07, 0, 0, textRows - 1, textColumns - 1);
    setCursor(pc, 0, 0);
    pc.memory.damage(videoSegment(pc)).markAll();
}

std::uint8_t videoMode(const Pc& pc) {
    return pc.memory.readByte(biosData::videoMode);
}

std::uint16_t videoSegment(const Pc& pc) {
    return videoMode(pc) == 7 ? monoTextSegment : colourTextSegment;
}

void setCursor(Pc& pc, int row, int column) {
    // Column in the low byte, row in the next; cursor() reads them back in the same order.
    pc.memory.writeByte(biosData::cursorPositions, static_cast<std::uint8_t>(column));
    pc.memory.writeByte(advance(biosData::cursorPositions, 1), static_cast<std::uint8_t>(row));
}

CursorPosition cursor(const Pc& pc) {
    return CursorPosition{pc.memory.readByte(advance(biosData::cursorPositions, 1)),
                          pc.memory.readByte(biosData::cursorPositions)};
}

void scrollUp(Pc& pc, int lines, std::uint8_t fill, int top, int left, int bottom, int right) {
    bottom = std::min(bottom, textRows - 1);
    right = std::min(right, textColumns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // With lines equal to the height, no row has a source inside the window, so all of it is
    // blanked: for rows 5 to 9, 0 becomes 5 and row 5 would copy from row 10.
    if (lines <= 0 || lines > height) lines = height;
    // Goes from the top down, so that each row is read before it is overwritten.
    for (int row = top; row <= bottom; ++row) {
        int source = row + lines;
        for (int column = left; column <= right; ++column) {
            // Character in the low byte, attribute in the high one: fill 07h gives 0720h.
            auto cell = static_cast<std::uint16_t>(0x20 | fill << 8);
            if (source <= bottom) cell = pc.memory.readWord(cellAt(pc, source, column));
            pc.memory.writeWord(cellAt(pc, row, column), cell);
        }
    }
}

void scrollDown(Pc& pc, int lines, std::uint8_t fill, int top, int left, int bottom, int right) {
    bottom = std::min(bottom, textRows - 1);
    right = std::min(right, textColumns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    // Goes from the bottom up, the reverse of scrollUp; from the top, a scroll by one would copy
    // the first row into every row below.
    for (int row = bottom; row >= top; --row) {
        int source = row - lines;
        for (int column = left; column <= right; ++column) {
            auto cell = static_cast<std::uint16_t>(0x20 | fill << 8);
            if (source >= top) cell = pc.memory.readWord(cellAt(pc, source, column));
            pc.memory.writeWord(cellAt(pc, row, column), cell);
        }
    }
}

std::uint16_t cellAtCursor(const Pc& pc) {
    CursorPosition at = cursor(pc);
    return pc.memory.readWord(cellAt(pc, at.row, at.column));
}

void writeAtCursor(Pc& pc, std::uint8_t character, int attribute, int count) {
    CursorPosition at = cursor(pc);
    // The copies run on along the rows, but not past the end of the screen.
    int first = at.row * textColumns + at.column;
    // From row 24, column 78, first is 1998, so a count of 5 writes two cells and ends at 2000. A
    // cursor beyond the last cell writes nothing.
    int end = std::min(first + count, textRows * textColumns);
    for (int cell = first; cell < end; ++cell) {
        FarAddress where = cellAt(pc, cell / textColumns, cell % textColumns);
        pc.memory.writeByte(where, character);
        // A negative attribute, as function 0Ah passes, leaves the attribute byte alone.
        if (attribute >= 0)
            pc.memory.writeByte(advance(where, 1), static_cast<std::uint8_t>(attribute));
    }
}

void setCursorShape(Pc& pc, std::uint16_t shape) {
    pc.memory.writeWord(biosData::cursorShape, shape);
}

std::uint16_t cursorShape(const Pc& pc) {
    return pc.memory.readWord(biosData::cursorShape);
}

void writeTeletype(Pc& pc, std::uint8_t character) {
    CursorPosition at = cursor(pc);
    switch (character) {
        case 0x07:
            // Returns at once, as the cursor does not move.
            pc.bell();
            return;
        case 0x08:
            // Only moves the cursor: the character stays, and column 0 does not go back to the row
            // above.
            if (at.column > 0) --at.column;
            break;
        case 0x0A:
            ++at.row;
            break;
        case 0x0D:
            at.column = 0;
            break;
        default:
            pc.memory.writeByte(cellAt(pc, at.row, at.column), character);
            if (++at.column == textColumns) {
                at.column = 0;
                ++at.row;
            }
    }
    // Reached by a line feed or a wrap on row 24, which makes the row 25; the scroll then brings
    // the cursor back to 24.
    if (at.row == textRows) {
        // The new bottom line takes the attribute of the cell the cursor was on.
        std::uint8_t fill = pc.memory.readByte(advance(cellAt(pc, textRows - 1, at.column), 1));
        scrollUp(pc, 1, fill, 0, 0, textRows - 1, textColumns - 1);
        at.row = textRows - 1;
    }
    setCursor(pc, at.row, at.column);
}

}  // namespace platform::bios
