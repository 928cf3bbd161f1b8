/*
 * Writes a fresh 256-byte prefix into a program's segment and reads a command tail back out of
 * one. The new prefix has an empty tail, so the length byte and the text are put in after it is
 * built. Reading takes whatever stands in memory at that moment, including changes the program
 * made itself.
 */
#include "platform/emulated/dos/psp.h"

#include <algorithm>

namespace platform::dos::psp {

void build(RealModeMemory& memory, std::uint16_t segment, const Fields& fields) {
    // Clearing comes first, so that bytes not written below read as 0 instead of what the segment
    // held before.
    memory.fill({segment, 0}, 0x100, 0);
    memory.writeByte({segment, 0x00}, 0xCD);  // INT 20h
    memory.writeByte({segment, 0x01}, 0x20);
    memory.writeWord({segment, memoryTop}, fields.memoryTop);
    memory.writeFarPointer({segment, terminateAddress}, fields.terminate);
    memory.writeFarPointer({segment, ctrlBreakAddress}, fields.ctrlBreak);
    memory.writeFarPointer({segment, criticalErrorAddress}, fields.criticalError);
    memory.writeWord({segment, parent}, fields.parent);
    // Handles 0 to 2 are the console, 3 AUX, 4 PRN; the rest are closed.
    static constexpr std::uint8_t handles[20] = {1,    1,    1,    0,    2,    0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    memory.write({segment, handleTable}, handles);
    memory.writeWord({segment, environment}, fields.environment);
    memory.writeWord({segment, handleCount}, 20);
    memory.writeFarPointer({segment, handlePointer}, {segment, handleTable});
    static constexpr std::uint8_t int21Return[3] = {0xCD, 0x21, 0xCB};  // INT 21h; RETF
    memory.write({segment, dosCall}, int21Return);
    // The + 1 skips the drive byte, which stays 0 for the default drive; the 11 blanks are name
    // and extension.
    memory.fill({segment, firstFcb + 1}, 11, ' ');
    memory.fill({segment, secondFcb + 1}, 11, ' ');
    memory.writeByte({segment, tailLength}, 0);
    memory.writeByte({segment, tailText}, 0x0D);
}

std::string commandTail(const RealModeMemory& memory, std::uint16_t segment) {
    // The cap keeps the reading inside the prefix: 81h + 127 = 100h, so a length byte of FFh
    // yields the text up to offset FFh.
    std::uint8_t length = std::min<std::uint8_t>(memory.readByte({segment, tailLength}), 127);
    std::string tail(length, '\0');
    for (std::uint16_t i = 0; i < length; ++i)
        tail[i] =
            static_cast<char>(memory.readByte({segment, static_cast<std::uint16_t>(tailText + i)}));
    return tail;
}

}  // namespace platform::dos::psp
