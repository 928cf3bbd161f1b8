#pragma once
// The 80 x 25 text screen in video memory: one cell is a character byte followed
// by its attribute byte, row after row.

#include <array>
#include <cstdint>

namespace platform {

inline constexpr std::uint16_t colourTextSegment = 0xB800;
inline constexpr std::uint16_t monoTextSegment = 0xB000;
inline constexpr int textRows = 25;
inline constexpr int textColumns = 80;
inline constexpr std::uint32_t textPageBytes = textRows * textColumns * 2;

constexpr std::uint16_t cellOffset(int row, int column) {
    return static_cast<std::uint16_t>(160 * row + 2 * column);
}

// The columns of each row written since the renderer last looked, so that a
// flush only walks what may have changed.
struct TextDamage {
    std::array<std::int8_t, textRows> first{};
    std::array<std::int8_t, textRows> last{};

    TextDamage() { clear(); }
    void mark(int row, int column);
    void markAll();
    void clear();
    bool any() const;
};

}  // namespace platform
