#include "menu/entries.h"

#include <algorithm>
#include <array>

#include "menu/menu_screen.h"
#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu {
namespace {

constexpr int entryColumn = 40;

// At most `cells` - 1 characters; Enter alone keeps the entry as it is.
template <std::size_t cells>
void editEntry(ToolMenu& menu, int row, Entry<cells>& entry) {
    platform::bios::setCursor(menu.dos.pc, row, entryColumn);
    std::array<std::uint8_t, cells + 2> buffer{};
    buffer[0] = static_cast<std::uint8_t>(cells);  // the characters and the carriage return
    platform::dos::bufferedInput(menu.dos, buffer);
    std::uint8_t typed = buffer[1];
    if (typed == 0) return;
    auto value = entry.cellSpan();
    std::fill(value.begin(), value.end(), ' ');
    std::copy_n(buffer.begin() + 2, typed, value.begin());
}

}  // namespace

void editEntries(ToolMenu& menu) {
    if (menu.screenState != 2) {
        menu.screenState = 2;
        drawMenu(menu);
    }
    editEntry(menu, 5, menu.firstEntry);
    editEntry(menu, 6, menu.secondEntry);
    editEntry(menu, 7, menu.thirdEntry);
}

}  // namespace toolmenu
