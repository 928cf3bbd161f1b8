/*
 * Formats an unserved call as one line of text and makes a callback that appends such lines to a
 * file.
 */
#include "platform/emulated/pc/unserved_trace.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace platform {

std::string unservedTraceLine(const RealModeMemory& memory, std::uint8_t vector,
                              const Registers& registers) {
    FarAddress caller{memory.readWord({registers.ss, static_cast<std::uint16_t>(registers.sp + 2)}),
                      memory.readWord({registers.ss, registers.sp})};
    char line[64];
    std::snprintf(line, sizeof line, "INT %02Xh AH=%02Xh AL=%02Xh from %s", vector, registers.ah(),
                  registers.al(), formatFarAddress(caller).c_str());
    return line;
}

std::function<void(std::uint8_t, const Registers&)> unservedTraceTo(
    const RealModeMemory& memory, const std::filesystem::path& file) {
    // std::function needs a copyable callable and a stream is not, so its copies share this one.
    // `memory` is held by reference and must outlive the callback; flushing each line keeps it if
    // the program then ends abruptly.
    auto out = std::make_shared<std::ofstream>(file, std::ios::app);
    return [&memory, out](std::uint8_t vector, const Registers& registers) {
        *out << unservedTraceLine(memory, vector, registers) << '\n' << std::flush;
    };
}

}  // namespace platform
