#include "menu/launch_tool.h"

#include <string>

#include "menu/launch_table.h"
#include "menu/menu_loop.h"
#include "menu/menu_screen.h"
#include "platform/emulated/dos/console_io.h"
#include "platform/host/files/dos_error.h"
#include "platform/emulated/dos/loader.h"
#include "platform/emulated/dos/psp.h"

namespace toolmenu {
namespace {

namespace dos = platform::dos;
using platform::FarAddress;

// Paragraphs the menu keeps at each launch: its PSP, its image and one more.
constexpr std::uint16_t menuParagraphs = 0x10 + 0xD7 + 1;
constexpr std::uint16_t diskErrorRecord = 22;
constexpr std::uint16_t loadingRecord = 14;
constexpr std::uint16_t diskErrorCode = 32;

// toolReturn unwinds to the place where launchTool saved the menu's stack.
struct ToolReturned {};

// The menu cannot go on without its memory, and must not end as if all went
// well: the fault ends it with a message and an exit code of its own.
[[noreturn]] void memoryDestroyed() {
    throw platform::EmulationFault("the menu's memory blocks have been destroyed");
}

std::uint16_t loadAttempt(ToolMenu& menu, const LaunchEntry& tool, dos::LoadParameterBlock& block) {
    FarAddress savedInt24 = dos::getVector(menu.dos, 0x24);
    dos::setVector(menu.dos, 0x24, menu.loadErrorHandlerAddress);
    std::uint16_t error = dos::loadProgram(menu.dos, tool.programFile, block);
    dos::consoleInputStatus(menu.dos);
    dos::setVector(menu.dos, 0x24, savedInt24);
    return error;
}

// The next drive of the search for a tool file, or false when all are tried.
bool nextDrive(ToolMenu& menu) {
    ++menu.retryCounter;
    if (menu.retryCounter < menu.workingFloppyCount) {
        dos::selectDrive(menu.dos, menu.retryCounter);
        return true;
    }
    if (menu.workingFloppyCount == 1) {
        // C: gets exactly one attempt.
        dos::selectDrive(menu.dos, 2);
        menu.workingFloppyCount = 3;
        menu.retryCounter = 5;
        return true;
    }
    return false;
}

// Row 22's text for a tool whose code segment is not `pspDistance` paragraphs
// after its PSP: the menu would write its return point and command tail into
// the wrong memory, so it does not start it. As long as a message record.
std::string notLaidOutText(const LaunchEntry& tool) {
    std::string text = std::string(tool.programFile) + " is not laid out for the menu";
    text.resize(recordSize, ' ');
    return text;
}

void startTool(ToolMenu& menu, const LaunchEntry& tool, const dos::LoadParameterBlock& block) {
    platform::RealModeMemory& memory = menu.dos.pc.memory;
    menu.savedInt23 = dos::getVector(menu.dos, 0x23);
    menu.stackSave.int24 = dos::getVector(menu.dos, 0x24);
    menu.stackSave.int25 = dos::getVector(menu.dos, 0x25);
    dos::selectDrive(menu.dos, menu.startDrive);
    try {
        auto child = static_cast<std::uint16_t>(block.initialEntry.segment - tool.pspDistance);
        memory.writeFarPointer({child, dos::psp::terminateAddress}, menu.toolReturnAddress);
        memory.writeFarPointer({child, dos::psp::ctrlBreakAddress}, menu.toolReturnAddress);
        memory.writeByte({child, dos::psp::tailLength}, commandTailLength);
        memory.write({child, dos::psp::tailText}, menu.commandTail);
        dos::enterProgram(menu.dos, block.initialEntry, block.initialStack, child);
    } catch (const ToolReturned&) {
    }
    if (menu.memoryDestroyed) memoryDestroyed();
}

}  // namespace

LaunchOutcome launchTool(ToolMenu& menu, int choice) {
    const LaunchEntry& tool = *launchEntryFor(choice);
    menu.commandTail = commandTailFor(menu, choice);
    dos::resizeMemoryBlock(menu.dos, menu.psp, menuParagraphs);
    drawRecord(menu, loadingRecord, 22, 25, menu.attributes.loadingAttr);
    dos::selectDrive(menu.dos, menu.menuDrive);
    dos::LoadParameterBlock block;
    while (true) {
        std::uint16_t error = loadAttempt(menu, tool, block);
        if (error == 0) break;
        if (error == platform::kDosFileNotFound) {
            if (nextDrive(menu)) continue;
            drawRecord(menu, tool.notFoundRecord, 22, 25, menu.attributes.errorAttr);
            return LaunchOutcome::notLoaded;
        }
        if (error == diskErrorCode) {
            drawRecord(menu, diskErrorRecord, 22, 25, menu.attributes.errorAttr);
            return LaunchOutcome::notLoaded;
        }
        if (error == platform::kDosArenaTrashed) memoryDestroyed();
        endMenu(menu);
    }
    auto child = static_cast<std::uint16_t>(block.initialEntry.segment - tool.pspDistance);
    if (child != menu.dos.currentPsp) {
        dos::discardLoadedProgram(menu.dos, menu.dos.currentPsp);
        std::string text = notLaidOutText(tool);
        putText(menu, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                recordSize, 22, 25, menu.attributes.errorAttr);
        return LaunchOutcome::notLoaded;
    }
    startTool(menu, tool, block);
    return LaunchOutcome::toolRan;
}

void loadErrorHandler(const platform::Registers& registers) {
    auto code = static_cast<std::uint8_t>(registers.di & 0xFF);
    bool notThere = code == platform::kCriticalDriveNotReady || code == 0x03;
    dos::returnToInt21Caller(notThere ? std::uint16_t{platform::kDosFileNotFound} : diskErrorCode);
}

void toolReturn(ToolMenu& menu) {
    // Whatever the tool did to the memory chain after the menu's own blocks
    // (DOS cannot free blocks whose control blocks it overwrote), all of it is
    // free again for the next tool; the vectors left pointing into it are set
    // back as the run unwinds.
    menu.memoryDestroyed = !dos::reclaimMemoryAfter(menu.dos, menu.psp);
    // DOS has put back INT 23h and 24h from the tool's PSP (toolReturn and
    // loadErrorHandler); the menu's own come back here.
    dos::setVector(menu.dos, 0x25, menu.stackSave.int25);
    dos::setVector(menu.dos, 0x24, menu.stackSave.int24);
    dos::setVector(menu.dos, 0x23, menu.savedInt23);
    throw ToolReturned{};
}

void installMenuRoutines(ToolMenu& menu) {
    auto codeSegment = static_cast<std::uint16_t>(menu.psp + 0x10);
    menu.toolReturnAddress = {codeSegment, 0x0120};
    menu.loadErrorHandlerAddress = {codeSegment, 0x0160};
    platform::FarCallbacks& routines = menu.dos.pc.callbacks;
    routines.add(menu.toolReturnAddress, "toolReturn",
                 [&menu](platform::Registers&) { toolReturn(menu); });
    routines.add(menu.loadErrorHandlerAddress, "loadErrorHandler",
                 [](platform::Registers& registers) { loadErrorHandler(registers); });
}

}  // namespace toolmenu
