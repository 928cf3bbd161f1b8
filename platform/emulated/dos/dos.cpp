/*
 * Boots the emulated DOS and carries programs through entry and ending. bootDos installs the host
 * routines and vectors, divides memory into an environment and one large program block, and builds
 * the first PSP. From then on currentPsp names the running program, and the PSP fields decide
 * where control and the vectors go when it ends. enterProgram either hands a loaded program to a
 * host runner or jumps into it on the emulated processor. Control leaves such calls by jumps or
 * exceptions, so code after them must not count on a return.
 */
#include "platform/emulated/dos/dos.h"

#include <algorithm>
#include <cctype>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/dos/program_run.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

using namespace std::string_view_literals;

// Where DOS's own memory ends and the memory for programs begins.
constexpr std::uint16_t firstFreeSegment = 0x0700;
// The smallest first block that bootDos accepts: E8h paragraphs are 232 * 16 = 3712 bytes.
constexpr std::uint16_t firstProgramParagraphs = 0xE8;

// The segment where the PC's memory ends, and with it the last memory block.
std::uint16_t endOfMemory(const Dos& dos) {
    // A kilobyte is 64 paragraphs of 16 bytes, so 640 KB ends at segment A000h.
    return static_cast<std::uint16_t>(dos.pc.config.memoryKb * 64);
}

// The first program's environment: its variables, then its own name.
constexpr std::string_view firstEnvironment =
    "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0\x01\0C:\\TOOLMENU.EXE\0"sv;

// The callbacks hold a reference to this Dos, so it must stay at the same address for as long as
// they can be called.
void installDosRoutines(Dos& dos) {
    FarCallbacks& rom = dos.pc.callbacks;
    // The exit code is read when the routine runs, after endRunningProgram has stored it.
    dos.returnToHost = rom.addInRom("return to the host",
                                    [&dos](Registers&) { throw ProgramEnded{dos.lastExitCode}; });
    dos.defaultCtrlBreak = rom.addInRom(
        "DOS Ctrl-Break handler",
        [&dos](Registers& r) {
            tellEndedByCtrlBreak(dos);
            terminateFromService(dos, r, 0, Termination::ctrlBreak);
        },
        RomReturn::interruptReturn);
    dos.defaultCriticalError = rom.addInRom(
        "DOS critical error handler", [&dos](Registers& r) { r.setAl(askAbortRetryFail(dos, r)); },
        RomReturn::interruptReturn);
    // INT 25h returns as RETF does, leaving the caller's flags on its stack.
    dos.absoluteDiskRead = rom.addInRom(
        "DOS absolute disk read",
        [](Registers& r) {
            r.ax = 0x8002;  // drive not ready: no sector access is emulated
            r.carry = true;
        },
        RomReturn::farReturn);
    RealModeMemory& memory = dos.pc.memory;
    setInterruptVector(memory, 0x22, dos.returnToHost);
    setInterruptVector(memory, 0x23, dos.defaultCtrlBreak);
    setInterruptVector(memory, 0x24, dos.defaultCriticalError);
    setInterruptVector(memory, 0x25, dos.absoluteDiskRead);
}

}  // namespace

// The order matters: the routines must have their addresses before the PSP is built, since it
// stores three of them, and the arena must be initialised before the blocks are taken from it.
std::uint16_t bootDos(Dos& dos) {
    installDosRoutines(dos);
    installProgramRunHandling(dos);
    dos.currentDrive = dos.config.currentDrive;
    std::uint16_t memoryEnd = endOfMemory(dos);
    dos.arena = MemoryArena{&dos.pc.memory, firstFreeSegment};
    initialiseArena(dos.arena, memoryEnd);

    // Rounds up to whole paragraphs. The text is 51 bytes with its embedded NULs, so (51 + 15) /
    // 16 gives 4 paragraphs.
    auto environmentParagraphs = static_cast<std::uint16_t>((firstEnvironment.size() + 15) / 16);
    // The owner should be the program's PSP segment, which is known only once the second block
    // exists. Both blocks therefore start with FFFFh as owner and get the real one below.
    BlockResult environment = allocateBlock(dos.arena, environmentParagraphs, 0xFFFF);
    BlockResult program = allocateBlock(dos.arena, largestFreeBlock(dos.arena), 0xFFFF);
    if (environment.error != 0 || program.error != 0 ||
        blockParagraphs(dos.pc.memory, program.segment) < firstProgramParagraphs)
        throw EmulationFault("the memory is too small to hold a program");
    dos.pc.memory.write(
        {environment.segment, 0},
        {reinterpret_cast<const std::uint8_t*>(firstEnvironment.data()), firstEnvironment.size()});
    std::uint16_t first = program.segment;
    setBlockOwner(dos.pc.memory, environment.segment, first);
    setBlockOwner(dos.pc.memory, program.segment, first);
    psp::build(dos.pc.memory, first,
               psp::Fields{memoryEnd, first, environment.segment, dos.returnToHost,
                           dos.defaultCtrlBreak, dos.defaultCriticalError});
    dos.firstPsp = first;
    dos.currentPsp = first;
    installDosServices(dos);
    // The first disk transfer area lies over the command tail in the PSP, so a transfer there
    // overwrites the tail.
    dos.services.dta = {first, psp::tailLength};
    return first;
}

DosVersion dosVersion(const Dos& dos) {
    if (dos.config.majorVersion < 2) return {};
    return {dos.config.majorVersion, dos.config.minorVersion};
}

int selectDrive(Dos& dos, int drive) {
    // A number outside the 26 drives leaves the current drive as it was; the caller still gets the
    // drive count.
    if (drive >= 0 && drive < driveCount) dos.currentDrive = drive;
    return driveCount;
}

int currentDrive(const Dos& dos) {
    return dos.currentDrive;
}

std::optional<std::filesystem::path> driveDirectory(const Dos& dos, int drive) {
    // A number out of range and a drive without a directory both give an empty result, so callers
    // cannot tell them apart.
    if (drive < 0 || drive >= driveCount) return std::nullopt;
    return dos.config.driveDirectories[drive];
}

FarAddress getVector(const Dos& dos, std::uint8_t number) {
    return interruptVector(dos.pc.memory, number);
}

void setVector(Dos& dos, std::uint8_t number, FarAddress handler) {
    setInterruptVector(dos.pc.memory, number, handler);
}

BlockResult resizeMemoryBlock(Dos& dos, std::uint16_t segment, std::uint16_t paragraphs) {
    return resizeBlock(dos.arena, segment, paragraphs);
}

// Works on the PSP that is current on entry, so it must run once per ending program: a second call
// would end the parent.
ExitAddresses endRunningProgram(Dos& dos, std::uint8_t returnCode, Termination how) {
    RealModeMemory& memory = dos.pc.memory;
    std::uint16_t ending = dos.currentPsp;
    dos.services.returnCode = returnCode;
    dos.services.terminationType = static_cast<std::uint8_t>(how);
    closeAllHandles(dos, ending);
    // The services keep the return code as passed in, while the host exit code is replaced for the
    // other two endings: 130 after Ctrl-Break, 1 after a critical error.
    dos.lastExitCode = how == Termination::normal      ? returnCode
                       : how == Termination::ctrlBreak ? ctrlBreakExitCode
                                                       : criticalErrorExitCode;
    // These addresses come from the PSP and not from the vector table, which the program may have
    // changed while it ran.
    ExitAddresses exit{memory.readFarPointer(psp::field(ending, psp::terminateAddress)),
                       memory.readFarPointer(psp::field(ending, psp::ctrlBreakAddress))};
    setInterruptVector(memory, 0x22, exit.terminate);
    setInterruptVector(memory, 0x23, exit.ctrlBreak);
    setInterruptVector(memory, 0x24,
                       memory.readFarPointer(psp::field(ending, psp::criticalErrorAddress)));
    // The first program has no parent to go back to, so its memory stays allocated and its PSP
    // stays current.
    if (ending != dos.firstPsp) {
        freeBlocksOwnedBy(dos.arena, ending);
        dos.currentPsp = memory.readWord(psp::field(ending, psp::parent));
    }
    // enterProgram looks programs up by entry address. A leftover record could match a later
    // program loaded at the same place and run the wrong host file.
    std::erase_if(dos.loadedPrograms, [ending](const LoadedProgram& p) { return p.psp == ending; });
    return exit;
}

void terminateProgram(Dos& dos, std::uint8_t returnCode, Termination how) {
    std::uint16_t parent = dos.pc.memory.readWord(psp::field(dos.currentPsp, psp::parent));
    // Taken while the ending program is still current, because terminateFromService moves
    // currentPsp on to the parent.
    Registers registers = registersForParent(dos, dos.currentPsp, parent);
    // As function 4Ch ends it: control goes to a routine of the host, or to
    // the parent's code with the registers it gets back.
    terminateFromService(dos, registers, returnCode, how);
    dos.pc.callbacks.jump({registers.cs, registers.ip}, registers);
}

void enterProgram(Dos& dos, FarAddress entry, FarAddress stack, std::uint16_t es) {
    auto found = std::find_if(dos.loadedPrograms.begin(), dos.loadedPrograms.end(),
                              [&](const LoadedProgram& p) { return p.entry == entry; });
    Registers registers = programEntryRegisters(entry, stack, es);
    // The emulated processor takes the program when no runner is configured or when the entry
    // address belongs to no recorded program.
    if (!dos.config.runner || found == dos.loadedPrograms.end()) {
        // With the processor already running, a program is starting a child, and the jump alone is
        // enough. Otherwise this is the outermost run, and the guard object below lives until that
        // run is left.
        if (dos.pc.cpu.running()) dos.pc.callbacks.jump(entry, registers);
        VectorsKeptOverRun kept(dos);
        dos.pc.callbacks.jump(entry, registers);
    }
    // A copy, because ending the program erases its record from loadedPrograms.
    LoadedProgram program = *found;
    std::string tail = psp::commandTail(dos.pc.memory, program.psp);
    tail.erase(std::find(tail.begin(), tail.end(), '\0'), tail.end());  // argv cannot hold NUL
    // The host command starts in the directory of the current DOS drive, or in the host process's
    // own directory when that drive has none.
    auto directory = driveDirectory(dos, dos.currentDrive);
    std::filesystem::path workingDirectory =
        directory ? *directory : std::filesystem::current_path();
    ChildRun run = dos.childStarter.run(program.hostFile, tail, workingDirectory);
    // A failed start is only shown to the user; unless the run was also broken off, the program
    // then ends normally with code 0, as after a successful run.
    if (!run.failure.empty()) showStartFailure(dos, program.dosName, run.failure);
    if (!run.brokenOff) terminateProgram(dos, 0, Termination::normal);
    // Broken off: the program ends through DOS and control goes to the
    // Ctrl-Break address in its PSP.
    ExitAddresses exit = endRunningProgram(dos, 0, Termination::ctrlBreak);
    Registers after;
    dos.pc.callbacks.jump(exit.ctrlBreak, after);
}

bool reclaimMemoryAfter(Dos& dos, std::uint16_t psp) {
    return freeEverythingAfter(dos.arena, psp, endOfMemory(dos));
}

void discardLoadedProgram(Dos& dos, std::uint16_t program) {
    freeBlocksOwnedBy(dos.arena, program);
    // The current PSP moves back only if the discarded program had already become current;
    // otherwise the running program is left alone.
    if (dos.currentPsp == program)
        dos.currentPsp = dos.pc.memory.readWord(psp::field(program, psp::parent));
    std::erase_if(dos.loadedPrograms,
                  [program](const LoadedProgram& p) { return p.psp == program; });
}

void returnToInt21Caller(std::uint16_t ax) {
    throw ReturnToInt21Caller{ax};
}

// Drive 2 with "menu.exe" gives "C:\MENU.EXE".
std::string dosPathName(int drive, std::string_view name) {
    std::string path{driveLetter(drive), ':', '\\'};
    for (char c : name) path += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
}

}  // namespace platform::dos
