#include "platform/emulated/pc/cpu.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/emulated/pc/pc.h"
#include "platform/emulated/pc/stack_segment_load.h"

namespace platform {
namespace {

constexpr std::uint16_t carryFlag = 0x0001;
constexpr std::uint16_t zeroFlag = 0x0040;
constexpr std::uint16_t trapFlag = 0x0100;
constexpr std::uint16_t interruptFlag = 0x0200;

// The address where a host call into real code ends: the handler's IRET comes here.
constexpr FarAddress hostCallReturn{FarCallbacks::romSegment, 0x0000};
// uc_emu_start's end address, which real-mode code never reaches.
constexpr std::uint64_t neverReached = 0x1FFFFFF;
constexpr std::uint32_t wrapBytes = 0x10000;
constexpr auto pollPeriod = std::chrono::milliseconds(10);
// A Ctrl-C key that the program leaves unread for this many polls is a Ctrl-Break.
constexpr int pollsBeforeCtrlCBreaks = 10;

// The registers in the order of `Registers`; CS is written before IP is set
// from the start address.
constexpr std::array<int, 13> registerIds = {
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SP,
    UC_X86_REG_SS, UC_X86_REG_CS, UC_X86_REG_FLAGS};

std::array<std::uint16_t*, 13> fieldsOf(Registers& r) {
    return {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp,
            &r.ds, &r.es, &r.sp, &r.ss, &r.cs, &r.flags};
}

std::uint32_t linearOf(std::uint16_t segment, std::uint16_t offset) {
    return linearAddress(FarAddress{segment, offset});
}

std::uint16_t withResultFlags(std::uint16_t flags, const Registers& r) {
    flags = static_cast<std::uint16_t>(flags & ~(carryFlag | zeroFlag));
    if (r.carry) flags |= carryFlag;
    if (r.zero) flags |= zeroFlag;
    return flags;
}

// Control goes on in real code with these registers, dropping the host frames
// between the throw and the processor's loop.
struct ContinueAt {
    Registers registers;
};

// A host call into real code came back to hostCallReturn.
struct HostCallReturned {};

// Asks the processor to stop every poll period while it executes, so that the
// host is polled and timer ticks are delivered; sleeps while the processor does
// not execute (the program waits on the host), so a wait costs nothing.
//
// The processor stops at the start of its next translated block, where a
// block hook sees the request: Unicorn 2.0.1 stopped from another thread
// (uc_emu_stop) can stop in the middle of a block after a store and then goes
// on from the block's start, so the block's instructions run twice.
class Pacer {
  public:
    Pacer() : thread_([this] { run(); }) {}
    ~Pacer() {
        quit_ = true;
        {
            std::lock_guard lock(mutex_);
            wake_.notify_one();
        }
        thread_.join();
    }
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    void beginExecuting() {
        executing_ = true;
        if (parked_) {
            std::lock_guard lock(mutex_);
            wake_.notify_one();
        }
    }
    void endExecuting() { executing_ = false; }
    void askPoll() { pollDue_ = true; }
    bool takePoll() { return pollDue_.exchange(false); }
    bool pollDue() const { return pollDue_; }

  private:
    void run() {
        auto next = std::chrono::steady_clock::now() + pollPeriod;
        while (!quit_) {
            if (!executing_) {
                std::unique_lock lock(mutex_);
                parked_ = true;
                wake_.wait(lock, [this] { return quit_ || executing_; });
                parked_ = false;
                continue;
            }
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            next += pollPeriod;
            if (next < now) next = now + pollPeriod;
            pollDue_ = true;
        }
    }

    std::atomic<bool> quit_{false}, executing_{false}, parked_{false}, pollDue_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace

struct Cpu::Engine {
    enum class Stop { none, arrived, outside, interrupt };

    Pc& pc;
    uc_engine* uc = nullptr;
    std::uint32_t memoryEnd = 0;  // where the PC's RAM ends; above it only routines stand
    uc_hook romHook = 0, interruptHook = 0, blockHook = 0;
    std::unordered_set<std::uint32_t> hookedInRam;
    std::unordered_map<std::uint32_t, FarAddress> routines;  // by linear address
    std::uint64_t routinesGeneration = ~std::uint64_t{0};

    // What stopped the processor, set by the hooks.
    Stop stop = Stop::none;
    std::optional<std::uint32_t> stoppedBeforeBlock;  // the linear address of that block
    int interruptNumber = 0;
    int blocksBeforePoll = 0;  // a poll asked for at a later block (Cpu::pollAtBlock)

    int depth = 0;       // processor loops under way, one per host call into real code
    Registers live;      // the registers at the last stop
    std::unique_ptr<Pacer> pacer;
    int ctrlCPolls = 0;  // polls for which a Ctrl-C has waited unread

    explicit Engine(Pc& machine) : pc(machine) {
        if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK)
            throw EmulationFault("the processor emulator cannot be started");
        std::uint8_t* bytes = pc.memory.data();
        if (uc_mem_map_ptr(uc, 0, RealModeMemory::size, UC_PROT_ALL, bytes) != UC_ERR_OK ||
            uc_mem_map_ptr(uc, RealModeMemory::size, wrapBytes, UC_PROT_ALL, bytes) != UC_ERR_OK)
            throw EmulationFault("the processor emulator cannot map the PC's memory");
        memoryEnd = static_cast<std::uint32_t>(pc.config.memoryKb) * 1024;
        uc_hook_add(uc, &romHook, UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::onArrival),
                    this, memoryEnd, RealModeMemory::size - 1);
        uc_hook_add(uc, &interruptHook, UC_HOOK_INTR,
                    reinterpret_cast<void*>(&Engine::onInterrupt), this, 1, 0);
        uc_hook_add(uc, &blockHook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&Engine::onBlock),
                    this, 1, 0);
    }
    ~Engine() { uc_close(uc); }

    static void onArrival(uc_engine* engine, std::uint64_t address, std::uint32_t, void* self) {
        auto& e = *static_cast<Engine*>(self);
        auto linear = static_cast<std::uint32_t>(address);
        bool routine = e.routines.count(linear) != 0 || linear == linearAddress(hostCallReturn);
        if (!routine && linear < e.memoryEnd) return;  // a RAM routine's hook, left behind
        e.stop = routine ? Stop::arrived : Stop::outside;
        uc_emu_stop(engine);
    }

    // A block whose hook stops the processor does not run, and Unicorn 2.0.1
    // leaves IP where it last wrote it back, an earlier place: the processor
    // must go on at the block (stoppedBeforeBlock), or it skips instructions.
    static void onBlock(uc_engine* engine, std::uint64_t address, std::uint32_t, void* self) {
        auto& e = *static_cast<Engine*>(self);
        if (e.blocksBeforePoll > 0 && --e.blocksBeforePoll == 0) e.pacer->askPoll();
        if (e.pacer->pollDue()) [[unlikely]]
            e.pollAt(engine, static_cast<std::uint32_t>(address));
    }

    // Right after an SS load the poll waits for the next block, which Unicorn
    // makes of the one instruction that must run before any interrupt: the
    // poll may raise one, and the program has set SS but not yet SP. Such a
    // load always ends a block, so it is the last thing before a block that
    // follows it. Bytes before a block entered by a jump may look like one too,
    // which only puts the poll off by a block. Kept out of the block hook,
    // which runs at every block.
    [[gnu::noinline]] void pollAt(uc_engine* engine, std::uint32_t linear) {
        if (followsStackSegmentLoad(linear)) return;
        stoppedBeforeBlock = linear;
        uc_emu_stop(engine);
    }

    bool followsStackSegmentLoad(std::uint32_t linear) const {
        std::array<std::uint8_t, longestInstruction> before{};
        const std::uint8_t* bytes = pc.memory.data();
        for (std::size_t i = 0; i < before.size(); ++i) {
            std::uint32_t at = linear - static_cast<std::uint32_t>(before.size() - i);
            before[i] = bytes[at % RealModeMemory::size];  // above 1 MiB: the bottom again
        }
        return mayEndWithStackSegmentLoad(before);
    }

    static void onInterrupt(uc_engine* engine, std::uint32_t number, void* self) {
        auto& e = *static_cast<Engine*>(self);
        e.stop = Stop::interrupt;
        e.interruptNumber = static_cast<int>(number);
        uc_emu_stop(engine);
    }

    // The routines' linear addresses, and a one-address hook for each routine in RAM.
    void refreshRoutines() {
        const FarCallbacks& callbacks = pc.callbacks;
        if (callbacks.generation() == routinesGeneration) return;
        routinesGeneration = callbacks.generation();
        routines.clear();
        for (FarAddress at : callbacks.addresses()) {
            std::uint32_t linear = linearAddress(at);
            routines[linear] = at;
            if (linear >= memoryEnd || hookedInRam.count(linear) != 0) continue;
            uc_hook hook = 0;
            uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::onArrival), this,
                        linear, linear);
            hookedInRam.insert(linear);
            uc_ctl_remove_cache(uc, linear, linear + 1);
        }
    }

    const FarAddress* routineAt(std::uint32_t linear) const {
        auto found = routines.find(linear);
        return found == routines.end() ? nullptr : &found->second;
    }

    void forgetCode(std::uint32_t linear, std::uint32_t size) {
        if (size == 0) return;
        std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{linear} + size,
                                                    RealModeMemory::size + wrapBytes);
        uc_ctl_remove_cache(uc, linear, end);
        if (linear < wrapBytes)  // the same bytes seen above 1 MiB
            uc_ctl_remove_cache(uc, RealModeMemory::size + linear,
                                RealModeMemory::size + std::min<std::uint64_t>(end, wrapBytes));
    }

    // --- the stack, through the PC's memory -------------------------------------

    void push(Registers& r, std::uint16_t value) {
        r.sp = static_cast<std::uint16_t>(r.sp - 2);
        pc.memory.writeWord({r.ss, r.sp}, value);
    }
    std::uint16_t pop(Registers& r) {
        std::uint16_t value = pc.memory.readWord({r.ss, r.sp});
        r.sp = static_cast<std::uint16_t>(r.sp + 2);
        return value;
    }

    // What the processor does for INT n: the flags and the return address on
    // the stack, interrupts and single-stepping off, on at the vector.
    void raiseInterrupt(Registers& r, std::uint8_t number) {
        push(r, r.flags);
        push(r, r.cs);
        push(r, r.ip);
        r.flags = static_cast<std::uint16_t>(r.flags & ~(interruptFlag | trapFlag));
        FarAddress handler = interruptVector(pc.memory, number);
        r.cs = handler.segment;
        r.ip = handler.offset;
    }

    // --- running ----------------------------------------------------------------

    void writeRegisters(Registers& r) {
        auto fields = fieldsOf(r);
        std::array<void*, registerIds.size()> values{};
        std::array<std::uint64_t, registerIds.size()> wide{};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            wide[i] = *fields[i];
            values[i] = &wide[i];
        }
        uc_reg_write_batch(uc, const_cast<int*>(registerIds.data()), values.data(),
                           static_cast<int>(registerIds.size()));
    }

    void readRegisters(Registers& r) {
        std::array<std::uint64_t, registerIds.size() + 1> wide{};
        std::array<void*, registerIds.size() + 1> values{};
        std::array<int, registerIds.size() + 1> ids{};
        std::copy(registerIds.begin(), registerIds.end(), ids.begin());
        ids.back() = UC_X86_REG_IP;
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = &wide[i];
        uc_reg_read_batch(uc, ids.data(), values.data(), static_cast<int>(ids.size()));
        auto fields = fieldsOf(r);
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i] = static_cast<std::uint16_t>(wide[i]);
        r.ip = static_cast<std::uint16_t>(wide.back());
    }

    std::string where(const Registers& r) const { return formatFarAddress({r.cs, r.ip}); }

    std::string instructionBytes(const Registers& r, int count) const {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X",
                          pc.memory.readByte({r.cs, static_cast<std::uint16_t>(r.ip + i)}));
            if (!text.empty()) text += ' ';
            text += hex;
        }
        return text;
    }

    // Runs the processor from r until it stops, and turns the stop into the
    // state that comes next (an interrupt taken, a routine to call).
    void execute(Registers& r, Statistics& statistics) {
        writeRegisters(r);
        stop = Stop::none;
        stoppedBeforeBlock.reset();
        pacer->beginExecuting();
        uc_err error = uc_emu_start(uc, std::uint64_t{r.cs} * 16 + r.ip, neverReached, 0, 0);
        pacer->endExecuting();
        ++statistics.stops;
        readRegisters(r);
        if (stoppedBeforeBlock && stop == Stop::none)
            r.ip = static_cast<std::uint16_t>(*stoppedBeforeBlock - std::uint32_t{r.cs} * 16);
        pc.memory.damageBothScreens();
        if (error == UC_ERR_INSN_INVALID) {
            // Unicorn stops instead of raising INT 6; the return address is the
            // instruction itself, as on a 286 and later.
            raiseInterrupt(r, 0x06);
            return;
        }
        if (error != UC_ERR_OK)
            throw EmulationFault(std::string("the processor stopped at ") + where(r) + ": " +
                                 uc_strerror(error));
        switch (stop) {
            case Stop::arrived:
                return;
            case Stop::outside:
                throw EmulationFault("the program jumped to " + where(r) +
                                     ", outside the PC's memory");
            case Stop::interrupt:
                takeInterrupt(r, interruptNumber);
                return;
            case Stop::none:
                break;
        }
        if (pc.memory.readByte({r.cs, static_cast<std::uint16_t>(r.ip - 1)}) == 0xF4 &&
            !pacer->pollDue())
            halt(r);
    }

    // INT n and INTO, INT 3 have already moved IP on; a processor exception left
    // IP at the instruction that raised it.
    void takeInterrupt(Registers& r, int number) {
        auto byteBefore = [&](int back) {
            return pc.memory.readByte({r.cs, static_cast<std::uint16_t>(r.ip - back)});
        };
        bool software = (byteBefore(2) == 0xCD && byteBefore(1) == number) ||
                        (number == 3 && byteBefore(1) == 0xCC) ||
                        (number == 4 && byteBefore(1) == 0xCE) ||
                        (number == 1 && byteBefore(1) == 0xF1);
        if (!software && number > 6)
            throw EmulationFault("processor exception " + std::to_string(number) + " at " +
                                 where(r) + " (" + instructionBytes(r, 4) + ")");
        // BOUND out of range returns to itself: with the BIOS's print-screen
        // vector in place of a handler of the program's, a PC would hang.
        if (!software && number == 5 &&
            linearAddress(interruptVector(pc.memory, 5)) >= memoryEnd)
            throw EmulationFault("BOUND range exceeded at " + where(r) + " (" +
                                 instructionBytes(r, 4) + ")");
        raiseInterrupt(r, static_cast<std::uint8_t>(number));
    }

    // HLT waits for the next interrupt; with interrupts off a PC would hang.
    void halt(Registers& r) {
        if ((r.flags & interruptFlag) == 0)
            throw EmulationFault("the program halted the processor with interrupts off at " +
                                 where(r));
        std::this_thread::sleep_until(pc.timer.nextTick());
    }

    // At every poll: the host shows the screen and takes keys; a waiting
    // Ctrl-Break, or a Ctrl-C the program leaves unread, raises INT 1Bh.
    void poll(Registers& r) {
        pc.pollHost();
        if (pc.keyboard == nullptr) return;
        std::optional<KeyCode> waiting = pc.keyboard->peekKey();
        bool isCtrlC = waiting && keyCharacter(*waiting) == ctrlC && *waiting != ctrlBreakKey;
        bool ctrlBreak = waiting && *waiting == ctrlBreakKey;
        ctrlCPolls = isCtrlC ? ctrlCPolls + 1 : 0;
        if (ctrlBreak || ctrlCPolls > pollsBeforeCtrlCBreaks) {
            ctrlCPolls = 0;
            pc.keyboard->readKey();
            raiseInterrupt(r, 0x1B);
        }
    }

    // Due ticks: all but the last are counted at once, the last is INT 08h.
    void deliverTicks(Registers& r) {
        if ((r.flags & interruptFlag) == 0) return;
        std::uint64_t due = pc.timer.due();
        if (due == 0) return;
        countTicks(pc.memory, due - 1);
        pc.timer.take(due);
        raiseInterrupt(r, 0x08);
    }

    // The routine at `at` on the host, then on as it returns. An interrupt
    // routine starts with the caller's carry and zero flags, from the frame, so
    // that one that does not set them gives them back unchanged.
    void dispatch(FarAddress at, Registers& r) {
        RomReturn howItReturns = pc.callbacks.returnOf(at);
        std::uint16_t resultFlags =
            howItReturns == RomReturn::interruptReturn
                ? pc.memory.readWord({r.ss, static_cast<std::uint16_t>(r.sp + 4)})
                : r.flags;
        r.carry = (resultFlags & carryFlag) != 0;
        r.zero = (resultFlags & zeroFlag) != 0;
        r.cs = at.segment;
        r.ip = at.offset;
        live = r;
        pc.callbacks.call(at, r);
        if (r.cs != at.segment || r.ip != at.offset) {
            r.flags = withResultFlags(r.flags, r);
            return;
        }
        switch (howItReturns) {
            case RomReturn::interruptReturn:
                r.ip = pop(r);
                r.cs = pop(r);
                r.flags = withResultFlags(pop(r), r);
                return;
            case RomReturn::farReturn:
                r.ip = pop(r);
                r.cs = pop(r);
                r.flags = withResultFlags(r.flags, r);
                return;
            case RomReturn::none:
                throw EmulationFault("the routine " + pc.callbacks.nameAt(at) + " at " +
                                     formatFarAddress(at) +
                                     " returned, but it was entered by a jump");
        }
    }

    // One processor loop under way; the first of a run of programs also starts
    // the pacer and the clock, and forgets all code translated before.
    class LoopUnderWay {
      public:
        explicit LoopUnderWay(Engine& engine) : engine_(engine) {
            if (engine_.depth++ > 0) return;
            uc_ctl_remove_cache(engine_.uc, 0, RealModeMemory::size + wrapBytes);
            engine_.pc.timer.start(engine_.pc.memory);
            engine_.pacer = std::make_unique<Pacer>();
        }
        ~LoopUnderWay() {
            if (--engine_.depth == 0) engine_.pacer.reset();
        }
        LoopUnderWay(const LoopUnderWay&) = delete;
        LoopUnderWay& operator=(const LoopUnderWay&) = delete;

      private:
        Engine& engine_;
    };

    // One processor loop: real code and the routines it reaches, until a host
    // call's handler returns (HostCallReturned) or a routine leaves by exception.
    void loop(Registers& r, Statistics& statistics) {
        while (true) {
            refreshRoutines();
            std::uint32_t linear = linearOf(r.cs, r.ip);
            if (linear == linearAddress(hostCallReturn)) throw HostCallReturned{};
            if (const FarAddress* routine = routineAt(linear)) {
                dispatch(*routine, r);
                continue;
            }
            if (pacer->takePoll()) poll(r);
            deliverTicks(r);
            if (routineAt(linearOf(r.cs, r.ip)) != nullptr) continue;
            execute(r, statistics);
        }
    }
};

Cpu::Cpu(Pc& pc) : pc_(pc) {
    pc_.callbacks.setRealCode(this);
    pc_.codeMayHaveChanged = [this](std::uint32_t linear, std::uint32_t size) {
        forgetCode(linear, size);
    };
}

Cpu::~Cpu() = default;

Cpu::Engine& Cpu::engine() {
    if (!engine_) engine_ = std::make_unique<Engine>(pc_);
    return *engine_;
}

bool Cpu::running() const {
    return engine_ && engine_->depth > 0;
}

void Cpu::forgetCode(std::uint32_t linear, std::uint32_t size) {
    if (engine_) engine_->forgetCode(linear, size);
}

void Cpu::pollAtBlock(int blocks) {
    engine().blocksBeforePoll = blocks;
}

// Runs a processor loop from r. Control that goes elsewhere in real code
// (ContinueAt) stays in this loop; a fault goes to onFault, which ends the
// program. Returns when a host call's handler returns, if this loop is one.
void Cpu::runLoop(Registers& r, bool hostCall) {
    Engine& e = engine();
    while (true) {
        try {
            try {
                e.loop(r, statistics_);
            } catch (const HostCallReturned&) {
                if (hostCall) return;
                throw EmulationFault("real code returned to the host at " +
                                     formatFarAddress({r.cs, r.ip}) + ", which called nothing");
            } catch (const EmulationFault& fault) {
                if (!onFault) throw;
                onFault(fault.what());
                throw;
            }
        } catch (const ContinueAt& next) {
            r = next.registers;
        }
    }
}

void Cpu::enter(const Registers& registers) {
    Engine& e = engine();
    if (e.depth > 0) throw ContinueAt{registers};
    Engine::LoopUnderWay underWay(e);
    Registers r = registers;
    runLoop(r, false);
    throw EmulationFault("the processor left the program at " + formatFarAddress({r.cs, r.ip}));
}

void Cpu::call(FarAddress at, Registers& registers) {
    Engine& e = engine();
    Registers r = registers;
    if (r.ss == 0 && r.sp == 0) {
        r.ss = e.live.ss;
        r.sp = e.live.sp;
    }
    e.push(r, r.flags);
    e.push(r, hostCallReturn.segment);
    e.push(r, hostCallReturn.offset);
    r.flags = static_cast<std::uint16_t>(r.flags & ~(interruptFlag | trapFlag));
    r.cs = at.segment;
    r.ip = at.offset;
    Engine::LoopUnderWay underWay(e);
    runLoop(r, true);
    r.carry = (r.flags & carryFlag) != 0;
    r.zero = (r.flags & zeroFlag) != 0;
    registers = r;
}

void Cpu::jump(FarAddress at, Registers& registers) {
    Registers r = registers;
    r.cs = at.segment;
    r.ip = at.offset;
    enter(r);
}

}  // namespace platform
