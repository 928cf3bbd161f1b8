/*
 * Gives the current date and time as calendar fields, from the host or from a held instant. The
 * stamp clock decides at each reading between a fixed instant from the environment and the host
 * clock, so a stamp is in UTC in the first case and in local time in the second. The simulated
 * clock keeps one millisecond instant and turns it into fields when asked, which leaves carries
 * and leap years to the chrono calendar.
 */
#include "platform/host/clock/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform {
namespace {

using Millis = std::chrono::sys_time<std::chrono::milliseconds>;

DosDateTime fromTm(const std::tm& tm, int hundredths) {
    DosDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59, as DOS would
    t.hundredths = hundredths;
    return t;
}

class HostClock final : public Clock {
  public:
    DosDateTime now() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        localtime_r(&ts.tv_sec, &tm);
        // Whole division keeps the result in 0..99: 999,999,999 ns gives 99.
        return fromTm(tm, static_cast<int>(ts.tv_nsec / 10'000'000));
    }
};

std::optional<long long> sourceDateEpoch() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return std::nullopt;
    // strtoll leaves errno alone on success, so it is cleared first; afterwards a nonzero value
    // means overflow. The end pointer catches the rest: "12x" stops at the x and is refused.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;  // malformed: fall back to local time
    return value;
}

class StampClock final : public Clock {
  public:
    DosDateTime now() override {
        if (auto epoch = sourceDateEpoch()) {
            return toDosDateTime(Millis(std::chrono::seconds(*epoch)));
        }
        return hostClock().now();
    }
};

// The weekday is ignored, since the date determines it; a wrong one is put right when the instant
// is converted back.
Millis fromDosDateTime(const DosDateTime& at) {
    using namespace std::chrono;
    auto days = sys_days(year(at.year) / month(static_cast<unsigned>(at.month)) /
                         day(static_cast<unsigned>(at.day)));
    return Millis(days) + hours(at.hour) + minutes(at.minute) + seconds(at.second) +
           milliseconds(at.hundredths * 10);
}

}  // namespace

DosDateTime toDosDateTime(Millis instant) {
    using namespace std::chrono;
    // floor, not truncation, keeps instants before 1970 in their own day: -1 ms becomes 1969-12-31
    // 23:59:59.99, and the time of day is never negative.
    auto dayStart = floor<days>(instant);
    year_month_day ymd(dayStart);
    hh_mm_ss<milliseconds> tod(instant - dayStart);
    DosDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.weekday = static_cast<int>(weekday(dayStart).c_encoding());
    t.hour = static_cast<int>(tod.hours().count());
    t.minute = static_cast<int>(tod.minutes().count());
    t.second = static_cast<int>(tod.seconds().count());
    t.hundredths = static_cast<int>(tod.subseconds().count() / 10);
    return t;
}

Clock& hostClock() {
    // Built at the first call and shared by all callers afterwards.
    static HostClock clock;
    return clock;
}

Clock& stampClock() {
    static StampClock clock;
    return clock;
}

SimulatedClock::SimulatedClock(DosDateTime start) : instant_(fromDosDateTime(start)) {}

DosDateTime SimulatedClock::now() {
    return toDosDateTime(instant_);
}

void SimulatedClock::set(DosDateTime at) {
    instant_ = fromDosDateTime(at);
}

}  // namespace platform
