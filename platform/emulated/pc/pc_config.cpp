/*
 * Turns environment variables into a PcConfig. The variables are checked in turn and the first bad
 * value returns its message at once, so a later bad one goes unreported. An absent variable leaves
 * the struct's default in place.
 */
#include "platform/emulated/pc/pc_config.h"

#include <charconv>

namespace platform {

int parseBoundedNumber(const std::string& text, int low, int high) {
    int value = 0;
    // from_chars skips no leading spaces and takes no plus sign, and the end check refuses
    // leftovers: "2x" parses as 2 but stops before the x, so it gives -1, as does an empty text.
    // The -1 is unambiguous only while `low` is above it.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return -1;
    return value;
}

std::variant<PcConfig, std::string> pcConfigFrom(const Environment& environment) {
    PcConfig config;
    if (auto found = environment.find("DOS_FLOPPY_DRIVES"); found != environment.end()) {
        config.floppyDrives = parseBoundedNumber(found->second, 1, 4);
        if (config.floppyDrives < 0)
            return "DOS_FLOPPY_DRIVES must be 1, 2, 3 or 4, not \"" + found->second + "\"";
    }
    if (auto found = environment.find("DOS_VIDEO"); found != environment.end()) {
        if (found->second == "mono")
            config.monochrome = true;
        else if (found->second != "colour")
            return "DOS_VIDEO must be colour or mono, not \"" + found->second + "\"";
    }
    if (auto found = environment.find("DOS_MEMORY_KB"); found != environment.end()) {
        config.memoryKb = parseBoundedNumber(found->second, 32, 640);
        if (config.memoryKb < 0)
            return "DOS_MEMORY_KB must be a number of kilobytes from 32 to 640, not \"" +
                   found->second + "\"";
    }
    return config;
}

}  // namespace platform
