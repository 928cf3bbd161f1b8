/*
 * Keeps the BIOS tick count in step with the host's clock. TickClock turns the steady time since
 * start into ticks and subtracts those already taken. A tick reaches the count through the INT 08h
 * handler, one at a time, or in bulk through catchUp; both use countTicks. The count itself lives
 * in emulated memory, not in TickClock.
 */
#include "platform/emulated/pc/timer.h"

#include <ctime>

#include "platform/emulated/pc/interrupt_vectors.h"
#include "platform/emulated/pc/pc.h"

namespace platform {

void countTicks(RealModeMemory& memory, std::uint64_t ticks) {
    std::uint32_t count = memory.readWord(biosData::tickCount) |
                          std::uint32_t{memory.readWord(advance(biosData::tickCount, 2))} << 16;
    // The 64-bit sum cannot wrap at 32 bits before whole days are taken off. A count of 1800AFh
    // plus one tick reaches 1800B0h, becomes 0 and sets the flag, which stays 1 however many days
    // pass.
    std::uint64_t total = std::uint64_t{count} + ticks;
    if (total >= ticksPerDay) {
        total %= ticksPerDay;
        memory.writeByte(biosData::midnightPassed, 1);
    }
    memory.writeWord(biosData::tickCount, static_cast<std::uint16_t>(total & 0xFFFF));
    memory.writeWord(advance(biosData::tickCount, 2), static_cast<std::uint16_t>(total >> 16));
}

std::uint32_t ticksSinceMidnight() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                     static_cast<double>(now.tv_nsec) / 1e9;
    // A full day at this rate is about 1573042.7 ticks, slightly more than ticksPerDay (1573040),
    // so the last moments before midnight need the modulo.
    return static_cast<std::uint32_t>(seconds * ticksPerSecond) % ticksPerDay;
}

void TickClock::start(RealModeMemory& memory) {
    origin_ = Clock::now();
    taken_ = 0;
    ahead_ = 0;
    // Cleared first because countTicks adds to what is there.
    memory.writeWord(biosData::tickCount, 0);
    memory.writeWord(advance(biosData::tickCount, 2), 0);
    memory.writeByte(biosData::midnightPassed, 0);
    countTicks(memory, ticksSinceMidnight());
}

std::uint64_t TickClock::passed() const {
    double seconds = std::chrono::duration<double>(Clock::now() - origin_).count();
    return static_cast<std::uint64_t>(seconds * ticksPerSecond) + ahead_;
}

std::uint64_t TickClock::due() const {
    std::uint64_t ticks = passed();
    // Guards the unsigned subtraction when more ticks were taken than have passed.
    return ticks > taken_ ? ticks - taken_ : 0;
}

void TickClock::catchUp(RealModeMemory& memory) {
    // Read once, so that a tick falling due meanwhile is not taken without being counted.
    std::uint64_t ticks = due();
    countTicks(memory, ticks);
    take(ticks);
}

namespace {

// The inverse of passed(): with 2 ticks run ahead, tick 5 falls 3 periods after the origin.
TickClock::Clock::time_point timeOfTick(TickClock::Clock::time_point origin, std::uint64_t tick,
                                        std::uint64_t ahead) {
    auto offset = std::chrono::duration<double>(
        (static_cast<double>(tick) - static_cast<double>(ahead)) / ticksPerSecond);
    return origin + std::chrono::duration_cast<TickClock::Clock::duration>(offset);
}

}  // namespace

TickClock::Clock::time_point TickClock::nextTick() const {
    return timeOfTick(origin_, taken_ + 1, ahead_);
}

TickClock::Clock::time_point TickClock::nextPassingTick() const {
    return timeOfTick(origin_, passed() + 1, ahead_);
}

void installTimerInterrupt(Pc& pc) {
    FarAddress handler = pc.callbacks.addInRom(
        "BIOS timer interrupt",
        [&pc](Registers& r) {
            countTicks(pc.memory, 1);
            // Looked up at every tick, so a program's own hook is found. Changing CS:IP pushes no
            // second frame.
            FarAddress userTick = interruptVector(pc.memory, 0x1C);
            r.cs = userTick.segment;
            r.ip = userTick.offset;
        },
        RomReturn::interruptReturn);
    setInterruptVector(pc.memory, 0x08, handler);
}

}  // namespace platform
