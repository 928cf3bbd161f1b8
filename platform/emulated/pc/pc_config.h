#pragma once
// The hardware of the emulated PC: DOS_FLOPPY_DRIVES (1 to 4, default 1),
// DOS_VIDEO (colour or mono, default colour), DOS_MEMORY_KB (default 640).

#include <string>
#include <variant>

#include "platform/emulated/pc/environment.h"

namespace platform {

struct PcConfig {
    int floppyDrives = 1;
    bool monochrome = false;
    int memoryKb = 640;
};

// The configuration, or a message naming the variable that has a bad value.
std::variant<PcConfig, std::string> pcConfigFrom(const Environment& environment);

// A whole number in [low, high] spelled in decimal, or -1.
int parseBoundedNumber(const std::string& text, int low, int high);

}  // namespace platform
