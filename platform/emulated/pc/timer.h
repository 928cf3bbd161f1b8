#pragma once
// The PC's timer: channel 0 of the 8253 interrupts 1193182 / 65536 times a
// second (about 18.2), and the BIOS counts the interrupts since midnight in
// 0040:006Ch (0040:0070h says that midnight passed). While a program runs, the
// processor delivers INT 08h at every tick that is due; the BIOS handler counts
// it and calls INT 1Ch. Ticks that pass while the processor waits on the host
// (for a key) are counted when it runs again, without an interrupt each.

#include <chrono>
#include <cstdint>

#include "platform/emulated/pc/far_address.h"
#include "platform/emulated/pc/real_mode_memory.h"

namespace platform {

struct Pc;

inline constexpr double ticksPerSecond = 1193182.0 / 65536.0;
inline constexpr std::uint32_t ticksPerDay = 0x1800B0;

namespace biosData {
inline constexpr FarAddress tickCount{0x0040, 0x006C};
inline constexpr FarAddress midnightPassed{0x0040, 0x0070};
}  // namespace biosData

// Adds `ticks` to the BIOS count, passing midnight as the BIOS does.
void countTicks(RealModeMemory& memory, std::uint64_t ticks);
// The ticks since the host's local midnight.
std::uint32_t ticksSinceMidnight();

class TickClock {
  public:
    using Clock = std::chrono::steady_clock;

    // A program starts running: the BIOS count is set to the time of day.
    void start(RealModeMemory& memory);
    // Ticks that have passed and are not yet counted.
    std::uint64_t due() const;
    // Ticks that have passed since the start, counted or not.
    std::uint64_t passed() const;
    // `ticks` of those are dealt with (delivered or counted).
    void take(std::uint64_t ticks) { taken_ += ticks; }
    // Counts every due tick straight into the BIOS data area (for a service
    // that reads the count after a wait).
    void catchUp(RealModeMemory& memory);
    // When the next tick falls due.
    Clock::time_point nextTick() const;
    // When the tick after those that have passed falls due, whether they are
    // counted or not.
    Clock::time_point nextPassingTick() const;
    // Makes `ticks` more due at once, as if time ran ahead: a test puts a tick
    // at a chosen place of a program.
    void runAhead(std::uint64_t ticks) { ahead_ += ticks; }

  private:
    Clock::time_point origin_ = Clock::now();
    std::uint64_t taken_ = 0;
    std::uint64_t ahead_ = 0;
};

// INT 08h, the BIOS timer interrupt: counts the tick, then passes control to
// INT 1Ch, whose handler returns straight to the interrupted program.
void installTimerInterrupt(Pc& pc);

}  // namespace platform
