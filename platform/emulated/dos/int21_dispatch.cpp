// The DOS interrupts: INT 21h hands each function to the routine of its area
// and reports the functions that none serves; INT 20h ends the program; INT 28h
// (idle) lets the host idle; INT 2Fh (multiplex) has nothing installed.

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/idle_polls.h"
#include "platform/emulated/pc/interrupt_frame.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

constexpr std::uint16_t lastCallStack = 0x2E;

// Error classes, suggested actions and places for function 59h.
struct ErrorDescription {
    std::uint8_t errorClass, action, locus;
};

ErrorDescription describe(int error) {
    switch (error) {
        case kDosFileNotFound:
        case kDosPathNotFound:
        case kDosNoMoreFiles:
            return {8, 3, 2};  // not found, ask the user again, block device
        case kDosTooManyOpenFiles:
        case kDosInsufficientMemory:
            return {1, 4, 1};  // out of resource, abort
        case kDosAccessDenied:
        case kDosFileExists:
            return {3, 3, 2};  // authorisation
        case kDosArenaTrashed:
        case kDosInvalidBlock:
            return {7, 5, 5};  // application error in memory
        case kDosNotReady:
            return {2, 7, 2};  // temporary situation, retry after the user acts
        default:
            return {7, 4, 1};  // application error
    }
}

void serveInt20(Dos& dos, Registers& r) {
    terminateFromService(dos, r, 0, Termination::normal);
}

// A program with nothing to do says so (INT 28h, INT 2Fh/1680h): while no key
// waits, the host may idle.
void idle(Dos& dos) {
    if (!dos.keyboard.peekKey()) noteIdlePoll(dos.pc, dos.keyboard);
}

// Multiplex interrupt: nothing is installed, which is what an install check
// (AL = 00h) answers by leaving AL at 00h.
void serveInt2F(Dos& dos, Registers& r) {
    if (r.ax == 0x1680)
        idle(dos);
    else if (r.al() != 0x00)
        dos.pc.traceUnserved(0x2F, r);
}

}  // namespace

std::optional<int> numberedDrive(const Dos& dos, std::uint8_t number) {
    int drive = number == 0 ? dos.currentDrive : number - 1;
    if (drive < 0 || drive >= driveCount || !dos.config.driveDirectories[drive])
        return std::nullopt;
    return drive;
}

void succeed(Registers& r) {
    r.carry = false;
}

void fail(Dos& dos, Registers& r, int error) {
    ErrorDescription description = describe(error);
    dos.services.lastError = {static_cast<std::uint16_t>(error), description.errorClass,
                              description.action, description.locus};
    r.ax = static_cast<std::uint16_t>(error);
    r.carry = true;
}

void serveInt21(Dos& dos, Registers& r) {
    const Registers atCall = r;
    // As DOS does, the caller's stack at its last call is noted in its PSP.
    dos.pc.memory.writeFarPointer({dos.currentPsp, lastCallStack}, {r.ss, r.sp});
    try {
        for (auto* area : {serveConsole, serveFiles, serveDirectories, serveFind, serveProcess,
                           serveSystem, serveFcb})
            if (area(dos, r)) return;
    } catch (const CtrlBreakTyped&) {
        writeText(dos, "^C\r\n");
        r = atCall;
        // INT 23h from the caller's place: its IRET runs the INT 21h again.
        FarAddress back = interruptReturnAddress(dos.pc.memory, r);
        setInterruptReturnAddress(dos.pc.memory, r,
                                  {back.segment, static_cast<std::uint16_t>(back.offset - 2)});
        passControl(r, interruptVector(dos.pc.memory, 0x23));
        return;
    }
    dos.pc.traceUnserved(0x21, r);
    fail(dos, r, kDosInvalidFunction);
}

void installDosServices(Dos& dos) {
    FarCallbacks& rom = dos.pc.callbacks;
    auto install = [&](std::uint8_t vector, std::string name, FarCallback routine) {
        setInterruptVector(
            dos.pc.memory, vector,
            rom.addInRom(std::move(name), std::move(routine), RomReturn::interruptReturn));
    };
    install(0x20, "DOS terminate", [&dos](Registers& r) { serveInt20(dos, r); });
    install(0x21, "DOS services", [&dos](Registers& r) { serveInt21(dos, r); });
    install(0x28, "DOS idle", [&dos](Registers&) { idle(dos); });
    install(0x2F, "DOS multiplex", [&dos](Registers& r) { serveInt2F(dos, r); });
    dos.services.caseMapRoutine = rom.addInRom(
        "DOS case map", [](Registers&) {}, RomReturn::farReturn);
    openStandardDevices(dos.services.files);
}

}  // namespace platform::dos
