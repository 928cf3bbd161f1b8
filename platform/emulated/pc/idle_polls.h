#pragma once
// A program that polls for a key in a loop (INT 16h/01h, DOS's input status,
// the idle calls) would run the host's processor flat out while the user
// thinks. After a few polls without a key within one timer tick the host waits
// on the keyboard instead, until a key comes or the next tick is due: the
// program sees its key and its ticks as soon as before, and the wait costs
// nothing. A program that looks once between pieces of work never waits.

#include <cstdint>

#include "platform/emulated/pc/keyboard.h"

namespace platform {

struct Pc;

// Polls without a key allowed within one tick before the host waits.
inline constexpr int idlePollsPerTick = 4;

struct IdlePolls {
    std::uint64_t tick = ~std::uint64_t{0};  // the tick the polls below fall in
    int polls = 0;
    std::uint64_t hostWaits = 0;  // for tests and the benchmark
};

// A poll of `keyboard` found no key (or the program said it idles).
void noteIdlePoll(Pc& pc, Keyboard& keyboard);

}  // namespace platform
