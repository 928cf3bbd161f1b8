#pragma once
// The PC's processor: Unicorn 2 runs the real-mode x86 code of the loaded
// programs on the bytes of the PC's memory, in place. The 64 KiB above 1 MiB
// are the bottom 64 KiB again, as the 8086 wraps (there is no A20 gate).
//
// Host routines (FarCallbacks) stand at far addresses: when the processor
// arrives at one it stops, the routine runs on the host with the registers, and
// the processor goes on as the routine says (IRET, RETF, or a new cs:ip). A
// routine that never returns, such as the end of a program, leaves by an
// exception, which unwinds out of the processor to whichever host code started
// the program. Interrupts go through the vector table as on a PC, so a program
// that hooks a vector and chains to the old one works.
//
// While a program runs the processor stops about a hundred times a second: the
// host shows the screen and takes keys (Pc::pollHost), due timer ticks become
// INT 08h, and a Ctrl-Break the program does not read becomes INT 1Bh. As on
// an x86, none of these comes between an SS load and the next instruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/emulated/pc/far_callbacks.h"

namespace platform {

struct Pc;

class Cpu final : public RealCode {
  public:
    explicit Cpu(Pc& pc);
    ~Cpu() override;
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // Runs real code from `registers`' cs:ip. When the processor is already
    // running, what it runs now is dropped and it goes on there (a program
    // started by another, the end of a child returning to its parent).
    [[noreturn]] void enter(const Registers& registers);
    void call(FarAddress at, Registers& registers) override;
    [[noreturn]] void jump(FarAddress at, Registers& registers) override;

    // Whether real code is under way (a host routine called from it counts).
    bool running() const;
    // Told of a fault that real code cannot survive (an invalid instruction with
    // no handler, a jump outside memory, a service's EmulationFault): it ends the
    // running program. Without it the fault leaves the processor as EmulationFault.
    std::function<void(const std::string& message)> onFault;

    // Forgets the code translated from memory in [linear, linear + size).
    void forgetCode(std::uint32_t linear, std::uint32_t size);

    // Asks for a poll (a stop for the host) at the start of the `blocks`-th
    // translated block that real code enters from now on, as the pacer asks at
    // moments of its own: a test puts a poll at a chosen place of a program.
    void pollAtBlock(int blocks);

    // How often the processor stopped for the host (for the benchmark).
    struct Statistics {
        std::uint64_t stops = 0;
    };
    const Statistics& statistics() const { return statistics_; }

  private:
    struct Engine;
    Engine& engine();
    void runLoop(Registers& registers, bool hostCall);

    Pc& pc_;
    std::unique_ptr<Engine> engine_;
    Statistics statistics_;
};

}  // namespace platform
