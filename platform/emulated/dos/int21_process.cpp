// Programs and memory: terminate (00h, 4Ch, INT 20h), load and execute (4Bh),
// the return code (4Dh), memory blocks (48h-4Ah) and the current PSP (50h,
// 51h, 62h).

#include <algorithm>
#include <array>

#include "platform/emulated/dos/dos_names.h"
#include "platform/emulated/dos/file_handles.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/dos/loader.h"
#include "platform/emulated/dos/program_run.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/interrupt_frame.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

constexpr std::uint16_t fcbBytes = 12;  // drive, name and extension

// The parameter block of function 4Bh at ES:BX.
struct ExecBlock {
    std::uint16_t environment;
    FarAddress commandTail;
    FarAddress firstFcb;
    FarAddress secondFcb;
};

ExecBlock readExecBlock(const RealModeMemory& memory, FarAddress at) {
    return {memory.readWord(at), memory.readFarPointer(advance(at, 2)),
            memory.readFarPointer(advance(at, 6)), memory.readFarPointer(advance(at, 10))};
}

// The caller's command tail and FCBs go into the child's PSP.
void prepareChild(RealModeMemory& memory, const ExecBlock& exec, std::uint16_t child) {
    if (exec.commandTail != FarAddress{}) {
        std::uint8_t length = std::min<std::uint8_t>(memory.readByte(exec.commandTail), 126);
        std::array<std::uint8_t, 128> tail{};
        memory.read(advance(exec.commandTail, 1), std::span(tail).first(length));
        tail[length] = 0x0D;
        memory.writeByte({child, psp::tailLength}, length);
        memory.write({child, psp::tailText}, std::span(tail).first(length + 1u));
    }
    for (auto [from, to] :
         {std::pair{exec.firstFcb, psp::firstFcb}, std::pair{exec.secondFcb, psp::secondFcb}}) {
        if (from == FarAddress{}) continue;
        std::array<std::uint8_t, fcbBytes> fcb{};
        memory.read(from, fcb);
        memory.write({child, to}, fcb);
    }
}

void loadAndExecute(Dos& dos, Registers& r) {
    RealModeMemory& memory = dos.pc.memory;
    std::uint8_t subfunction = r.al();
    if (subfunction != 0x00 && subfunction != 0x01) {
        dos.pc.traceUnserved(0x21, r);
        return fail(dos, r, kDosInvalidFunction);
    }
    std::string name = readAsciiz(dos, r.ds, r.dx);
    FarAddress blockAt{r.es, r.bx};
    ExecBlock exec = readExecBlock(memory, blockAt);
    std::uint16_t parent = dos.currentPsp;
    LoadParameterBlock load;
    load.environment = exec.environment;
    if (std::uint16_t error = loadProgram(dos, name, load)) return fail(dos, r, error);
    std::uint16_t child = dos.currentPsp;
    prepareChild(memory, exec, child);
    inheritHandles(dos, parent, child);
    // The child ends into its parent, just after this call.
    FarAddress back = interruptReturnAddress(memory, r);
    memory.writeFarPointer({child, psp::terminateAddress}, back);
    setInterruptVector(memory, 0x22, back);

    if (subfunction == 0x01) {
        memory.writeFarPointer(advance(blockAt, 14), load.initialStack);
        memory.writeFarPointer(advance(blockAt, 18), load.initialEntry);
        return succeed(r);
    }
    Registers parentAfter = afterInterruptReturn(memory, r);
    succeed(parentAfter);
    dos.services.waitingParents.push_back({parentAfter, child, dos.services.dta});
    dos.services.dta = {child, psp::tailLength};
    r.ss = load.initialStack.segment;
    r.sp = load.initialStack.offset;
    r.ds = child;
    r.es = child;
    r.ax = 0;          // both FCB drives valid
    r.flags = 0x0202;  // interrupts enabled, as programs start
    passControl(r, load.initialEntry);
}

void allocate(Dos& dos, Registers& r) {
    BlockResult result = allocateBlock(dos.arena, r.bx, dos.currentPsp);
    if (result.error != 0) {
        fail(dos, r, result.error);
        if (result.error == kDosInsufficientMemory) r.bx = result.largest;
        return;
    }
    r.ax = result.segment;
    succeed(r);
}

void resize(Dos& dos, Registers& r) {
    BlockResult result = resizeBlock(dos.arena, r.es, r.bx);
    if (result.error != 0) {
        fail(dos, r, result.error);
        if (result.error == kDosInsufficientMemory) r.bx = result.largest;
        return;
    }
    succeed(r);
}

}  // namespace

void terminateFromService(Dos& dos, Registers& r, std::uint8_t returnCode, Termination how) {
    std::uint16_t ending = dos.currentPsp;
    std::uint16_t parent = dos.pc.memory.readWord(psp::field(ending, psp::parent));
    ExitAddresses exit = endRunningProgram(dos, returnCode, how);
    auto& waiting = dos.services.waitingParents;
    if (!waiting.empty() && waiting.back().childPsp == ending) {
        r = waiting.back().registers;
        dos.services.dta = waiting.back().dta;
        waiting.pop_back();
    } else if (ending != dos.firstPsp) {
        // No parent waits in a call (the child was loaded with 4Bh/01h, or
        // started by the host): the parent goes on with the stack of its last
        // DOS call, not with the child's registers.
        r = registersForParent(dos, ending, parent);
    }
    if (dos.pc.callbacks.contains(exit.terminate)) dos.pc.callbacks.jump(exit.terminate, r);
    r.flags |= interruptEnableFlag;
    passControl(r, exit.terminate);
}

bool serveProcess(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x00:
            terminateFromService(dos, r, 0, Termination::normal);
            return true;
        case 0x4C:
            terminateFromService(dos, r, r.al(), Termination::normal);
            return true;
        case 0x4B:
            loadAndExecute(dos, r);
            return true;
        case 0x4D:
            // The code of the child that ended last, once: a second call gives 0.
            r.ax = static_cast<std::uint16_t>(dos.services.terminationType << 8 |
                                              dos.services.returnCode);
            dos.services.terminationType = 0;
            dos.services.returnCode = 0;
            succeed(r);
            return true;
        case 0x48:
            allocate(dos, r);
            return true;
        case 0x49:
            if (std::uint16_t error = freeBlock(dos.arena, r.es))
                fail(dos, r, error);
            else
                succeed(r);
            return true;
        case 0x4A:
            resize(dos, r);
            return true;
        case 0x50:
            dos.currentPsp = r.bx;
            return true;
        case 0x51:
        case 0x62:
            r.bx = dos.currentPsp;
            return true;
        default:
            return false;
    }
}

}  // namespace platform::dos
