#pragma once
// The five tools: which choice starts which file, the command tail it gets,
// the message record shown when it is nowhere, and where its PSP lies.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "menu/tool_menu.h"

namespace toolmenu {

struct LaunchEntry {
    int choice;
    std::string_view programFile;
    int notFoundRecord;
    // Paragraphs from the tool's PSP to its initial code segment: 10h plus the
    // code segment in its executable header.
    std::uint16_t pspDistance;
};

inline constexpr std::array<LaunchEntry, 7> launchTable = {{
    {1, "velin.exe", 16, 0x19},
    {2, "korba.exe", 15, 0xE85},
    {3, "tarso.exe", 17, 0x19},
    {4, "tarso.exe", 17, 0x19},
    {5, "miret.exe", 18, 0x19},
    {7, "tarso.exe", 17, 0x19},
    {8, "dunop.exe", 19, 0x2D3},
}};

const LaunchEntry* launchEntryFor(int choice);

// The 25 characters that the tool of `choice` gets, from the entries.
std::array<std::uint8_t, commandTailLength> commandTailFor(const ToolMenu& menu, int choice);

}  // namespace toolmenu
