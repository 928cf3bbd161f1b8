#pragma once
// toolmenu's one record: the message file's records, the three typed entries,
// the screen and drive state, and what is kept while a tool runs.

#include <array>
#include <cstdint>
#include <span>

#include "platform/emulated/dos/dos.h"
#include "platform/emulated/pc/far_address.h"
#include "platform/emulated/pc/text_video.h"

namespace toolmenu {

inline constexpr int recordSize = 40;
inline constexpr int recordCount = 29;
inline constexpr int commandTailLength = 25;

using MessageArea = std::array<std::uint8_t, recordCount * recordSize>;

struct Attributes {
    std::uint8_t frameAttr, menuAttr, choiceAttr, loadingAttr, titleAttr, errorAttr, clearAttr;
};
inline constexpr Attributes colourAttributes{0x0F, 0x0A, 0x0F, 0x8F, 0x0A, 0x8F, 0x0A};
inline constexpr Attributes monoAttributes{0x07, 0x02, 0x07, 0x8F, 0x07, 0xF0, 0x02};

// An entry's cells, blank-padded, and the "$" that ends it when it is printed.
template <std::size_t cells>
struct Entry {
    static constexpr std::size_t cellCount = cells;
    std::array<std::uint8_t, cells + 1> bytes = [] {
        std::array<std::uint8_t, cells + 1> blank{};
        blank.fill(' ');
        blank[cells] = '$';
        return blank;
    }();
    std::span<std::uint8_t, cells> cellSpan() {
        return std::span<std::uint8_t, cells>(bytes.data(), cells);
    }
    std::span<const std::uint8_t> text() const { return bytes; }
};

struct ToolMenu {
    explicit ToolMenu(platform::dos::Dos& machine, std::uint16_t ownPsp)
        : dos(machine), psp(ownPsp) {
        messageArea.fill(' ');
        commandTail.fill(' ');
    }

    platform::dos::Dos& dos;
    std::uint16_t psp;  // the menu's own program segment prefix

    MessageArea messageArea{};
    Entry<15> firstEntry;
    Entry<11> secondEntry;
    Entry<2> thirdEntry;

    std::uint16_t videoSegment = platform::colourTextSegment;
    Attributes attributes = colourAttributes;
    int screenState = 0;

    int startDrive = 0;
    int menuDrive = 0;
    int floppyCount = 1;

    std::array<std::uint8_t, commandTailLength> commandTail{};
    // Per-launch drive state, set back at every prompt.
    int workingFloppyCount = 1;
    int retryCounter = -1;

    // The menu's own routines, at far addresses in its code segment.
    platform::FarAddress toolReturnAddress;
    platform::FarAddress loadErrorHandlerAddress;
    // Kept while a tool runs. INT 23h is kept with the code, as DS does not
    // point to the menu's data when the tool returns; INT 24h and 25h on the stack.
    platform::FarAddress savedInt23;
    struct {
        platform::FarAddress int24;
        platform::FarAddress int25;
    } stackSave;
    // A tool that ended had written over the menu's own memory blocks.
    bool memoryDestroyed = false;

    std::span<const std::uint8_t> record(int k) const {
        return std::span<const std::uint8_t>(messageArea)
            .subspan(static_cast<std::size_t>(k) * recordSize, recordSize);
    }
};

// Runs the menu on a booted DOS, as the program whose PSP is `psp`, until it
// ends; returns the program's exit code.
int runToolMenu(platform::dos::Dos& dos, std::uint16_t psp);
int runToolMenu(ToolMenu& menu);

}  // namespace toolmenu
