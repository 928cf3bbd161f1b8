/*
 * Does its timing by comparing rounded seconds readings from 0 to 59, the start against now, and
 * keeps no minute or date.
 */
#include "link/seconds_timer.h"

namespace varlink {

int SecondsTimer::reading() const {
    platform::DosDateTime now = clock_->now();
    int seconds = now.second + (now.hundredths >= 50 ? 1 : 0);
    return seconds == 60 ? 0 : seconds;
}

void SecondsTimer::start(int limitSeconds) {
    limit = limitSeconds;
    startReading_ = reading();
}

bool SecondsTimer::expired() const {
    int s = reading();
    if (s >= startReading_) return startReading_ + limit <= s;
    // The minute has wrapped: started at 58 with limit 3, a reading of 0 counts as 60, below 61; a
    // reading of 1 expires.
    return s + 60 >= startReading_ + limit;
}

std::chrono::milliseconds SecondsTimer::untilNextReading() const {
    // The rounded reading moves on when the hundredths pass 50.
    int hundredths = clock_->now().hundredths;
    int left = (150 - hundredths) % 100;
    if (left == 0) left = 100;
    return std::chrono::milliseconds(left * 10 + 1);
}

}  // namespace varlink
