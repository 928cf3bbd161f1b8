#include "menu/menu_loop.h"

#include <array>

#include "menu/entries.h"
#include "menu/launch_table.h"
#include "menu/launch_tool.h"
#include "menu/menu_screen.h"
#include "menu/start_up.h"
#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/pc/bios_video.h"

namespace toolmenu {

namespace dos = platform::dos;

int readChoice(ToolMenu& menu) {
    const std::uint8_t blank = ' ';
    putText(menu, {&blank, 1}, 1, 21, 42, menu.attributes.choiceAttr);
    platform::bios::setCursor(menu.dos.pc, 21, 42);
    menu.workingFloppyCount = menu.floppyCount;
    menu.retryCounter = -1;
    std::array<std::uint8_t, 4> buffer{2};  // one character and Enter
    dos::bufferedInput(menu.dos, buffer);
    platform::bios::setCursor(menu.dos.pc, 21, 43);
    menu.commandTail.fill(' ');
    return static_cast<std::uint8_t>(buffer[2] - '0');
}

void endMenu(ToolMenu& menu) {
    platform::bios::scrollUp(menu.dos.pc, 0, 0x07, 0, 0, platform::textRows - 1,
                             platform::textColumns - 1);
    dos::selectDrive(menu.dos, menu.startDrive);
    dos::terminateProgram(menu.dos, 0, dos::Termination::normal);
}

void menuLoop(ToolMenu& menu) {
    while (true) {
        drawMenu(menu);
        bool redraw = false;
        while (!redraw) {
            int choice = readChoice(menu);
            if (choice == 0)
                endMenu(menu);
            else if (choice == 6) {
                editEntries(menu);
                redraw = true;
            } else if (launchEntryFor(choice) != nullptr)
                redraw = launchTool(menu, choice) == LaunchOutcome::toolRan;
        }
    }
}

int runToolMenu(ToolMenu& menu) {
    try {
        installMenuRoutines(menu);
        startUp(menu);
        menuLoop(menu);
    } catch (const dos::ProgramEnded& ended) {
        return ended.exitCode;
    }
}

int runToolMenu(dos::Dos& machine, std::uint16_t psp) {
    ToolMenu menu(machine, psp);
    return runToolMenu(menu);
}

}  // namespace toolmenu
