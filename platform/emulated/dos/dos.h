#pragma once
// The emulated DOS: its state, start-up, and the services every other part uses
// (version, drives, vectors, ending a program, entering a loaded program).
// The services are host code: calls take host values where real programs pass
// registers, and the loaded programs run on the PC's processor.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/emulated/dos/child_starter.h"
#include "platform/emulated/dos/dos_config.h"
#include "platform/emulated/dos/dos_services_state.h"
#include "platform/emulated/dos/memory_blocks.h"
#include "platform/emulated/pc/keyboard.h"
#include "platform/emulated/pc/pc.h"

namespace platform::dos {

enum class Termination { normal, ctrlBreak, criticalError };

// The first program ended: the emulated machine has nothing left to run.
struct ProgramEnded {
    int exitCode = 0;
};

// Host exit codes of the first program's end when it did not end normally.
inline constexpr int ctrlBreakExitCode = 130;
inline constexpr int criticalErrorExitCode = 1;

struct LoadedProgram {
    std::uint16_t psp = 0;
    FarAddress entry;
    std::filesystem::path hostFile;
    std::string dosName;
};

struct Dos {
    Pc& pc;
    Keyboard& keyboard;
    ChildStarter& childStarter;
    DosConfig config;

    int currentDrive = 2;
    std::uint16_t currentPsp = 0;
    std::uint16_t firstPsp = 0;
    MemoryArena arena;
    std::vector<LoadedProgram> loadedPrograms;
    int lastExitCode = 0;
    DosServiceState services;
    // Told of every load call and the drive it looks on, for tests and tracing.
    std::function<void(int drive, std::string_view fileName)> onLoadAttempt =
        [](int, std::string_view) {};

    // DOS's own routines.
    FarAddress returnToHost;          // terminate address of the first program
    FarAddress defaultCtrlBreak;      // INT 23h: ends the running program
    FarAddress defaultCriticalError;  // INT 24h: asks "Abort, Retry, Fail?"
    FarAddress absoluteDiskRead;      // INT 25h

    Dos(Pc& machine, Keyboard& keys, ChildStarter& starter, DosConfig configuration)
        : pc(machine), keyboard(keys), childStarter(starter), config(std::move(configuration)) {}
};

// Sets up DOS on a powered-on PC and starts the first program, whose memory
// block takes all free memory, as a program loaded from the command line does.
// Returns its PSP segment.
std::uint16_t bootDos(Dos& dos);

struct DosVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};
// Function 30h. DOS 1 has no such function and leaves AL at 0, so it reports 0.
DosVersion dosVersion(const Dos& dos);

int selectDrive(Dos& dos, int drive);  // function 0Eh; returns the number of drives
int currentDrive(const Dos& dos);      // function 19h
std::optional<std::filesystem::path> driveDirectory(const Dos& dos, int drive);

FarAddress getVector(const Dos& dos, std::uint8_t number);          // function 35h
void setVector(Dos& dos, std::uint8_t number, FarAddress handler);  // function 25h

// Function 4Ah on the block at `segment`.
BlockResult resizeMemoryBlock(Dos& dos, std::uint16_t segment, std::uint16_t paragraphs);

// Function 4Ch (and INT 20h, Ctrl-Break, a critical error's Abort): ends the
// running program, takes back its memory and vectors, and passes control to
// the terminate address in its PSP.
[[noreturn]] void terminateProgram(Dos& dos, std::uint8_t returnCode, Termination how);

// DOS's part of a program's end: its files are closed, the vectors that its
// PSP holds become the system's again, its memory is freed, its parent becomes
// the running program. Returns where control goes next.
struct ExitAddresses {
    FarAddress terminate;
    FarAddress ctrlBreak;
};
ExitAddresses endRunningProgram(Dos& dos, std::uint8_t returnCode, Termination how);

// A far jump to the entry point of a program that the loader has loaded, with
// SS:SP = `stack`, DS = ES = `es` (its PSP). With DOS_RUNNER the host command
// runs its file and DOS then ends it: control goes to its terminate address, or
// to its Ctrl-Break address when the user broke it off. Otherwise it runs on
// the PC's processor until it ends through DOS and DOS passes control to its
// terminate address; called from a service of a running program (4Bh/00) the
// child takes over the processor at once. When the first program regains
// control, vectors left pointing into the freed memory of the programs that
// ended are set back.
[[noreturn]] void enterProgram(Dos& dos, FarAddress entry, FarAddress stack, std::uint16_t es);

// The program at `psp` has regained control with every program it started
// ended: the memory after its block is free again, even where an ended program
// wrote over control blocks. False when the chain is broken at or before its
// own block.
bool reclaimMemoryAfter(Dos& dos, std::uint16_t psp);

// Takes a loaded program out of memory before it has run (its memory blocks
// freed, its parent the current PSP again).
void discardLoadedProgram(Dos& dos, std::uint16_t psp);

// Used by an INT 24h handler that does not return to DOS: it drops DOS's frames
// and returns to the instruction after the program's INT 21h call with AX and
// the carry flag set, the caller's other registers restored.
struct ReturnToInt21Caller {
    std::uint16_t ax = 0;
};
[[noreturn]] void returnToInt21Caller(std::uint16_t ax);

// The DOS name of a file (drive, backslash, name in capitals) for messages.
std::string dosPathName(int drive, std::string_view name);

}  // namespace platform::dos
