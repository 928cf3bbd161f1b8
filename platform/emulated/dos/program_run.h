#pragma once
// Running loaded programs on the PC's processor: the registers a program
// starts with and its parent gets back, Ctrl-Break while it computes, the end
// of a program that faults, and the vectors it leaves behind.

#include <array>
#include <cstdint>
#include <string>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

// Wires DOS to the processor at boot: the keyboard it watches, the faults it
// reports (endProgramAfterFault), and DOS's INT 1Bh, which turns a Ctrl-Break
// into INT 23h at the program's current instruction.
void installProgramRunHandling(Dos& dos);

// A program's registers at its entry point, as DOS sets them.
Registers programEntryRegisters(FarAddress entry, FarAddress stack, std::uint16_t psp);

// The registers with which `parent` goes on at the terminate address of
// `ending`: those that 4Bh kept, or else the stack DOS noted in the parent's
// PSP at its last INT 21h call.
Registers registersForParent(const Dos& dos, std::uint16_t ending, std::uint16_t parent);

// The message at the foot of the screen, a key, and the running program ends
// through DOS as if aborted.
[[noreturn]] void endProgramAfterFault(Dos& dos, const std::string& message);

// DOS's own Ctrl-Break handler is ending the running program: when the host
// started it (a tool of the menu), the message at the foot of the screen and a
// key, so that the user sees why the menu came back.
void tellEndedByCtrlBreak(Dos& dos);

// Around a run of programs started by host code: a vector that a program
// changed and left pointing into memory that is free once it ended is set back
// as it was before the run.
class VectorsKeptOverRun {
  public:
    explicit VectorsKeptOverRun(Dos& dos);
    ~VectorsKeptOverRun();
    VectorsKeptOverRun(const VectorsKeptOverRun&) = delete;
    VectorsKeptOverRun& operator=(const VectorsKeptOverRun&) = delete;

  private:
    Dos& dos_;
    std::array<FarAddress, 256> before_;
};

}  // namespace platform::dos
