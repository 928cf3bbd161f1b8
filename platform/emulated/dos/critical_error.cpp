/*
 * Calls the program's INT 24h handler with the error in registers and turns its answer in AL into
 * an action, ending the program on abort.
 */
#include "platform/emulated/dos/critical_error.h"

#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

// AH: a read in the data area; fail and retry allowed, ignore not.
constexpr std::uint8_t readInDataArea = 0x04;
constexpr std::uint8_t failAllowed = 0x08;
constexpr std::uint8_t retryAllowed = 0x10;

}  // namespace

CriticalAction raiseCriticalError(Dos& dos, int drive, std::uint8_t errorCode) {
    Registers registers;
    // The flags add up to 1Ch in AH, with the drive in AL: drive 2 (C:) gives AX = 1C02h.
    registers.ax = static_cast<std::uint16_t>((readInDataArea | failAllowed | retryAllowed) << 8 |
                                              (drive & 0xFF));
    registers.di = errorCode;
    dos.pc.callbacks.call(interruptVector(dos.pc.memory, 0x24), registers);
    // Only the low two bits count, so 0 (ignore) and 3 both reach the default. Abort does not fall
    // through, because terminateProgram never returns.
    switch (registers.al() & 3) {
        case 1:
            return CriticalAction::retry;
        case 2:
            terminateProgram(dos, 0, Termination::criticalError);
        default:
            return CriticalAction::fail;
    }
}

}  // namespace platform::dos
