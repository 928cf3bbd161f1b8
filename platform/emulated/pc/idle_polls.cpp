/*
 * Counts keyless polls per timer tick and makes the host wait once they pass the limit.
 */
#include "platform/emulated/pc/idle_polls.h"

#include "platform/emulated/pc/pc.h"

namespace platform {

void noteIdlePoll(Pc& pc, Keyboard& keyboard) {
    IdlePolls& idle = pc.idlePolls;
    std::uint64_t tick = pc.timer.passed();
    if (tick != idle.tick) {
        idle.tick = tick;
        idle.polls = 0;
    }
    // Four polls in a tick return at once; the fifth waits.
    if (++idle.polls <= idlePollsPerTick) return;
    ++idle.hostWaits;
    keyboard.waitForKey(pc.timer.nextPassingTick());
}

}  // namespace platform
