#pragma once
// The DOS clock: date and time of day as DOS functions 2Ah and 2Ch report them.

#include <chrono>
#include <cstdint>

namespace platform {

struct DosDateTime {
    int year = 1980;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 2;  // 0 = Sunday .. 6 = Saturday, as DOS counts
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DosDateTime now() = 0;
};

// The host's local time.
Clock& hostClock();

// The clock used for date and time stamps written into generated files: the
// host's local time, or the instant of SOURCE_DATE_EPOCH in UTC when that is set,
// so that builds of the same input give the same bytes.
Clock& stampClock();

// Calendar fields of an instant, in UTC.
DosDateTime toDosDateTime(std::chrono::sys_time<std::chrono::milliseconds> instant);

// A clock that only moves when told to, for tests of code that waits.
class SimulatedClock final : public Clock {
  public:
    explicit SimulatedClock(DosDateTime start = {});
    DosDateTime now() override;
    void advance(std::chrono::milliseconds step) { instant_ += step; }
    void set(DosDateTime at);
    std::chrono::sys_time<std::chrono::milliseconds> instant() const { return instant_; }

  private:
    std::chrono::sys_time<std::chrono::milliseconds> instant_;
};

}  // namespace platform
