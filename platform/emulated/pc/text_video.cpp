/*
 * Tracks for each text row the span from the first to the last column written, with a first of -1
 * standing for an untouched row.
 */
#include "platform/emulated/pc/text_video.h"

#include <algorithm>

namespace platform {

void TextDamage::mark(int row, int column) {
    if (row < 0 || row >= textRows || column < 0 || column >= textColumns) return;
    auto c = static_cast<std::int8_t>(column);
    if (first[row] < 0) {
        first[row] = c;
        last[row] = c;
        return;
    }
    // A span only widens: marks at columns 3 and 70 also cover the cells between.
    first[row] = std::min(first[row], c);
    last[row] = std::max(last[row], c);
}

void TextDamage::markAll() {
    first.fill(0);
    last.fill(textColumns - 1);
}

void TextDamage::clear() {
    first.fill(-1);
    last.fill(-1);
}

bool TextDamage::any() const {
    return std::any_of(first.begin(), first.end(), [](std::int8_t c) { return c >= 0; });
}

}  // namespace platform
