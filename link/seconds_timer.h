#pragma once
// The link's seconds timer: it reads only the seconds of the time of day,
// rounded to whole seconds, so it measures whole seconds and recognises one
// wrap of the minute.

#include <chrono>

#include "platform/host/clock/clock.h"

namespace varlink {

class SecondsTimer {
  public:
    explicit SecondsTimer(platform::Clock& clock) : clock_(&clock) {}

    // Starts the timer with limit L (whole seconds, below 60).
    void start(int limitSeconds);
    // Starts it again with its current limit.
    void start() { start(limit); }
    bool expired() const;

    // How long until the reading can next change: a wait that polls the
    // timer needs to wake no sooner.
    std::chrono::milliseconds untilNextReading() const;

    // The seconds reading of the clock now.
    int reading() const;

    int limit = 3;

  private:
    platform::Clock* clock_;
    int startReading_ = 0;
};

}  // namespace varlink
