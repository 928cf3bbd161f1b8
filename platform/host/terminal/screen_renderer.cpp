/*
 * Turns damaged cells of video memory into the shortest run of terminal output it can, by
 * remembering what the terminal already shows: the cells, the current attribute, the cursor's
 * place and whether it is visible. render compares against that memory and updates it as it
 * writes, so its result must reach the terminal, in order, for the two to stay in step. invalidate
 * forgets it all and forces a full draw.
 */
#include "platform/host/terminal/screen_renderer.h"

#include "platform/host/cp437/cp437.h"
#include "platform/host/terminal/attribute_colours.h"

namespace platform::terminal {
namespace {

// The terminal counts rows and columns from 1.
std::string moveTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

std::string terminalTooSmallMessage(TerminalSize size) {
    return "The menu needs a terminal of at least 80 x 25 characters; this one is " +
           std::to_string(size.columns) + " x " + std::to_string(size.rows) +
           ". Please enlarge it.";
}

// Leaves tooSmallShown_ alone, so that render can call this on a small terminal without repeating
// the message.
void ScreenRenderer::invalidate() {
    sentValid_ = false;
    cursorShown_ = -1;
    attribute_ = -1;
    row_ = column_ = -1;
}

std::string ScreenRenderer::render(Pc& pc, TerminalSize size) {
    std::string out;
    std::uint16_t segment = bios::videoSegment(pc);
    TextDamage& damage = pc.memory.damage(segment);
    if (size.columns < textColumns || size.rows < textRows) {
        if (!tooSmallShown_) {
            out = "\x1b[0m\x1b[2J\x1b[H" + terminalTooSmallMessage(size);
            tooSmallShown_ = true;
        }
        invalidate();
        return out;
    }
    if (tooSmallShown_ || !sentValid_ || segment != segment_) {
        out += "\x1b[0m\x1b[2J";
        tooSmallShown_ = false;
        invalidate();
        segment_ = segment;
        // Undamaged rows are skipped below, so a full draw needs every row marked.
        damage.markAll();
    }
    bool monochrome = segment == monoTextSegment;
    for (int row = 0; row < textRows; ++row) {
        if (damage.first[row] < 0) continue;
        for (int column = damage.first[row]; column <= damage.last[row]; ++column) {
            std::uint16_t cell = pc.memory.readWord({segment, cellOffset(row, column)});
            std::uint16_t& last = sent_[row * textColumns + column];
            // sentValid_ stays false until the whole loop is done, so a full draw sends even cells
            // that equal the old ones.
            if (sentValid_ && last == cell) continue;
            last = cell;
            if (row != row_ || column != column_) out += moveTo(row, column);
            auto attribute = static_cast<std::uint8_t>(cell >> 8);
            if (attribute != attribute_) {
                out += attributeSequence(attribute, monochrome);
                attribute_ = attribute;
            }
            char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(cell & 0xFF));
            appendUtf8(out, glyph == 0 ? U' ' : glyph);
            row_ = row;
            // After the last column the terminal's cursor waits at the edge.
            column_ = column + 1 < textColumns ? column + 1 : -1;
        }
    }
    // Only after the cells have been read, or their changes would be lost.
    damage.clear();
    sentValid_ = true;
    bios::CursorPosition at = bios::cursor(pc);
    // A program hides the cursor by its shape (bit 5 of the start line) or by
    // placing it off the screen.
    bool hidden =
        (bios::cursorShape(pc) & 0x2000) != 0 || at.row >= textRows || at.column >= textColumns;
    if (!hidden && (at.row != row_ || at.column != column_)) {
        out += moveTo(at.row, at.column);
        row_ = at.row;
        column_ = at.column;
    }
    // The unknown state -1 equals neither 0 nor 1, so the first draw always sends one of the two.
    if (cursorShown_ != static_cast<int>(!hidden)) {
        out += hidden ? "\x1b[?25l" : "\x1b[?25h";
        cursorShown_ = !hidden;
    }
    return out;
}

}  // namespace platform::terminal
