#include "menu/menu_screen.h"

#include <array>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu {
namespace {

constexpr std::uint8_t topLeft = 0xC9, horizontal = 0xCD, topRight = 0xBB, vertical = 0xBA,
                       bottomLeft = 0xC8, bottomRight = 0xBC;

void putRepeated(ToolMenu& menu, std::uint8_t character, int count, int row, int column,
                 std::uint8_t attribute) {
    for (int i = 0; i < count; ++i) putText(menu, {&character, 1}, 1, row, column + i, attribute);
}

}  // namespace

void putText(ToolMenu& menu, std::span<const std::uint8_t> text, int count, int row, int column,
             std::uint8_t attribute) {
    auto offset = static_cast<std::uint16_t>(platform::cellOffset(row, column));
    for (int i = 0; i < count && static_cast<std::size_t>(i) < text.size(); ++i) {
        menu.dos.pc.memory.writeByte({menu.videoSegment, offset++},
                                     text[static_cast<std::size_t>(i)]);
        menu.dos.pc.memory.writeByte({menu.videoSegment, offset++}, attribute);
    }
}

void drawRecord(ToolMenu& menu, int k, int row, int column, std::uint8_t attribute) {
    putText(menu, menu.record(k), recordSize, row, column, attribute);
}

void printRecord(ToolMenu& menu, int k) {
    platform::dos::printString(menu.dos, menu.record(k));
}

void drawFrame(ToolMenu& menu) {
    const Attributes& a = menu.attributes;
    platform::bios::scrollUp(menu.dos.pc, 0, a.clearAttr, 0, 0, platform::textRows - 1,
                             platform::textColumns - 1);
    putRepeated(menu, topLeft, 1, 0, 0, a.frameAttr);
    putRepeated(menu, horizontal, 78, 0, 1, a.frameAttr);
    putRepeated(menu, topRight, 1, 0, 79, a.frameAttr);
    for (int row = 1; row <= 23; ++row) {
        putRepeated(menu, vertical, 1, row, 0, a.frameAttr);
        putRepeated(menu, vertical, 1, row, 79, a.frameAttr);
    }
    putRepeated(menu, bottomLeft, 1, 24, 0, a.frameAttr);
    putRepeated(menu, horizontal, 78, 24, 1, a.frameAttr);
    putRepeated(menu, bottomRight, 1, 24, 79, a.frameAttr);
}

void drawMenu(ToolMenu& menu) {
    const Attributes& a = menu.attributes;
    drawFrame(menu);
    if (menu.screenState == 0) {
        menu.screenState = 1;
        drawRecord(menu, 0, 3, 20, a.titleAttr);
        putText(menu, {reinterpret_cast<const std::uint8_t*>(bannerLine), sizeof bannerLine - 1},
                sizeof bannerLine - 1, 5, 12, a.titleAttr);
    } else {
        menu.screenState = 2;
        drawRecord(menu, 23, 3, 20, a.titleAttr);
        const std::array<std::span<const std::uint8_t>, 3> entries = {
            menu.firstEntry.text(), menu.secondEntry.text(), menu.thirdEntry.text()};
        for (int i = 0; i < 3; ++i) {
            platform::bios::setCursor(menu.dos.pc, 5 + i, 22);
            printRecord(menu, 24 + i);
            platform::dos::printString(menu.dos, entries[static_cast<std::size_t>(i)]);
        }
    }
    for (int k = 1; k <= 13; ++k)
        drawRecord(menu, k, 8 + k, 22, k == 1 || k == 13 ? a.frameAttr : a.menuAttr);
}

}  // namespace toolmenu
