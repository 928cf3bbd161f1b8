#pragma once
// Brings the host terminal up to date with the text screen in video memory. It
// keeps the cells last sent, walks only the damaged columns of each row, sends
// a cell only where it changed, moves the terminal's cursor only when the next
// cell is not the adjacent one, and shows code page 437 as Unicode and the
// attributes as colours. A terminal smaller than 80 x 25 gets a message instead.

#include <array>
#include <cstdint>
#include <string>

#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/pc.h"

namespace platform::terminal {

struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

std::string terminalTooSmallMessage(TerminalSize size);

class ScreenRenderer {
  public:
    // The bytes to write so that the terminal shows the PC's screen and cursor.
    std::string render(Pc& pc, TerminalSize size);
    // The terminal's contents are unknown (first draw, after a program had it).
    void invalidate();

  private:
    static constexpr int cellCount = textRows * textColumns;
    std::array<std::uint16_t, cellCount> sent_{};
    bool sentValid_ = false;
    bool tooSmallShown_ = false;
    std::uint16_t segment_ = 0;
    int attribute_ = -1;
    int row_ = -1, column_ = -1;  // where the terminal's cursor is, -1 unknown
    int cursorShown_ = -1;        // whether the terminal shows its cursor, -1 unknown
};

}  // namespace platform::terminal
