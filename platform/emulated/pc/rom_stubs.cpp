/*
 * Gives all 256 interrupt vectors a host routine in ROM and writes the identification bytes. Each
 * routine is registered with the callbacks, marked in memory and then entered in the vector table.
 * Routines either throw EmulationFault, do nothing, or trace the call. Because every vector is
 * overwritten, a service such as installTimerInterrupt must set its own vector after this has run.
 */
#include "platform/emulated/pc/rom_stubs.h"

#include <cstdio>
#include <string>

#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform {
namespace {

constexpr std::uint8_t iret = 0xCF;

// The processor never executes a routine's bytes (it stops on arriving); an
// IRET there lets a disassembly of the ROM show what the routine does.
void markInRom(Pc& pc, FarAddress at) {
    if (at.segment == FarCallbacks::romSegment) pc.memory.writeByte(at, iret);
}

// 08h to 0Fh and 70h to 77h are the hardware lines of the PC's two interrupt controllers; 1Bh is
// the Ctrl-Break hook. These can occur without the program asking for a service, so tracing them
// would only fill the trace with noise.
bool returnsQuietly(int vector) {
    return (vector >= 0x08 && vector <= 0x0F) || (vector >= 0x70 && vector <= 0x77) ||
           vector == 0x1B || vector == 0x1C || vector == 0x28;
}

// Shows four bytes whatever the instruction's real length, so some may belong to the next one. The
// offset wraps within the segment.
std::string describeInstruction(const Pc& pc, FarAddress at) {
    std::string text = formatFarAddress(at) + " (";
    for (int i = 0; i < 4; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X",
                      pc.memory.readByte({at.segment, static_cast<std::uint16_t>(at.offset + i)}));
        text += (i ? " " : "") + std::string(hex);
    }
    return text + ")";
}

}  // namespace

// INT pushes flags, CS and IP in that order, which leaves IP at SS:SP and CS two bytes above. This
// holds only while SP is as it was on entry to the routine.
FarAddress interruptCaller(const Pc& pc, const Registers& registers) {
    return FarAddress{pc.memory.readWord({registers.ss, static_cast<std::uint16_t>(registers.sp + 2)}),
                      pc.memory.readWord({registers.ss, registers.sp})};
}

void installRomRoutines(Pc& pc) {
    FarCallbacks& rom = pc.callbacks;
    for (int vector = 0; vector < 256; ++vector) {
        // Captured by value below, so that each routine keeps its own vector number after the loop
        // moves on. `pc` is captured by reference and must outlive the callbacks.
        auto number = static_cast<std::uint8_t>(vector);
        FarCallback routine;
        std::string name;
        switch (vector) {
            case 0x00:
                name = "divide error";
                // From the 286 on, the frame of this fault points at the failing instruction
                // itself, so a plain return would run it again and fault again.
                routine = [&pc](Registers& r) {
                    throw EmulationFault("divide error (division by zero or overflow) at " +
                                         describeInstruction(pc, interruptCaller(pc, r)));
                };
                break;
            case 0x06:
                name = "invalid instruction";
                routine = [&pc](Registers& r) {
                    throw EmulationFault("invalid instruction at " +
                                         describeInstruction(pc, interruptCaller(pc, r)));
                };
                break;
            case 0x18:
                name = "ROM BASIC";
                routine = [](Registers&) {
                    throw EmulationFault("the program asked for ROM BASIC (INT 18h), which this PC has not");
                };
                break;
            case 0x19:
                name = "bootstrap loader";
                routine = [](Registers&) {
                    throw EmulationFault("the program restarted the PC (INT 19h)");
                };
                break;
            default:
                if (returnsQuietly(vector)) {
                    name = "BIOS dummy interrupt return";
                    routine = [](Registers&) {};
                } else {
                    name = "unserved interrupt";
                    routine = [&pc, number](Registers& r) { pc.traceUnserved(number, r); };
                }
        }
        char suffix[8];
        // Makes the routine's name tell its vector, as in "unserved interrupt 21h".
        std::snprintf(suffix, sizeof suffix, " %02Xh", vector);
        FarAddress at = rom.addInRom(name + suffix, std::move(routine), RomReturn::interruptReturn);
        markInRom(pc, at);
        setInterruptVector(pc.memory, number, at);
    }
    // The model byte (FCh: an AT) and the BIOS date, where programs look for them.
    pc.memory.writeByte({FarCallbacks::romSegment, 0xFFFE}, 0xFC);
    const char date[] = "01/10/84";
    // The eight characters fill FFF5h to FFFCh without a terminator, just below the model byte at
    // FFFEh.
    for (int i = 0; i < 8; ++i)
        pc.memory.writeByte({FarCallbacks::romSegment, static_cast<std::uint16_t>(0xFFF5 + i)},
                            static_cast<std::uint8_t>(date[i]));
}

}  // namespace platform
