// Vectors (25h, 35h), date and time (2Ah-2Dh), version (30h), Ctrl-Break
// checking and boot drive (33h), verify (2Eh, 54h), extended error (59h).

#include <array>
#include <chrono>

#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/pc/register_bytes.h"
#include "platform/host/clock/clock.h"

namespace platform::dos {
namespace {

using namespace std::chrono;

// DOS's clock: the host's local time of day, moved by what the program set.
sys_time<milliseconds> asInstant(const DosDateTime& t) {
    // The local date and time are treated as if they were UTC. Only differences and the way back
    // to fields matter here, so no time zone or daylight saving rule comes in.
    auto day = sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} /
                        std::chrono::day{static_cast<unsigned>(t.day)}};
    return day + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
           milliseconds{t.hundredths * 10};
}

DosDateTime dosNow(const Dos& dos) {
    // The offset is added to an instant and not to single fields, so it carries over midnight and
    // month ends: 31 January 23:59:50 plus 20 seconds is 1 February 00:00:10.
    return toDosDateTime(asInstant(hostClock().now()) + dos.services.clockOffset);
}

void moveClockTo(Dos& dos, const DosDateTime& wanted) {
    // This reads the host's clock without the offset, since the new offset replaces the old one.
    // With the host at 10:00 and 12:00 wanted, it becomes 7200 seconds, whatever it was before.
    DosDateTime now = hostClock().now();
    dos.services.clockOffset = duration_cast<seconds>(asInstant(wanted) - asInstant(now));
}

bool validDate(int y, int m, int d) {
    // The limits are tested before the casts to unsigned below. The year may be as large as 65535,
    // as it comes straight from CX.
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
    // The calendar check handles month lengths and leap years: 29 February passes for 2024 and
    // fails for 2023.
    return year_month_day{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
        .ok();
}

// 38h/00h: the country information of the United States, 34 bytes at DS:DX.
void countryInformation(Dos& dos, Registers& r) {
    if (r.al() != 0x00) {
        dos.pc.traceUnserved(0x21, r);
        r.ax = 2;  // no such country
        r.carry = true;
        return;
    }
    // Starting from zeros also ends the one-character strings at 2, 7, 9, 11, 13 and 22, so only
    // their first bytes are set.
    std::array<std::uint8_t, 34> info{};
    info[0] = 0;  // month, day, year
    info[2] = '$';
    info[7] = ',';   // thousands
    info[9] = '.';   // decimals
    info[11] = '-';  // dates
    info[13] = ':';  // times
    info[15] = 0;    // currency symbol before the amount
    info[16] = 2;    // digits after the decimal point
    info[17] = 0;    // 12-hour clock
    // A far pointer is stored offset first, each word with its low byte first: 1234:5678 becomes
    // 78 56 34 12.
    info[18] = static_cast<std::uint8_t>(dos.services.caseMapRoutine.offset & 0xFF);
    info[19] = static_cast<std::uint8_t>(dos.services.caseMapRoutine.offset >> 8);
    info[20] = static_cast<std::uint8_t>(dos.services.caseMapRoutine.segment & 0xFF);
    info[21] = static_cast<std::uint8_t>(dos.services.caseMapRoutine.segment >> 8);
    info[22] = ',';  // lists
    dos.pc.memory.write({r.ds, r.dx}, info);
    // The country code of the United States.
    r.bx = 1;
    r.carry = false;
}

}  // namespace

bool serveSystem(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x25:
            setVector(dos, r.al(), {r.ds, r.dx});
            return true;
        case 0x35: {
            FarAddress handler = getVector(dos, r.al());
            r.es = handler.segment;
            r.bx = handler.offset;
            return true;
        }
        case 0x2A: {
            DosDateTime now = dosNow(dos);
            r.cx = static_cast<std::uint16_t>(now.year);
            // The month goes to DH and the day to DL, so 25 December is 0x0C19.
            r.dx = wordOf(static_cast<std::uint8_t>(now.month), static_cast<std::uint8_t>(now.day));
            r.setAl(static_cast<std::uint8_t>(now.weekday));
            return true;
        }
        case 0x2B: {
            if (!validDate(r.cx, r.dh(), r.dl())) {
                // The date and time functions report a rejected value as FFh in AL and leave the
                // carry flag and the clock alone.
                r.setAl(0xFF);
                return true;
            }
            // Starting from DOS's present time keeps the time of day while the date changes.
            DosDateTime wanted = dosNow(dos);
            wanted.year = r.cx;
            wanted.month = r.dh();
            wanted.day = r.dl();
            moveClockTo(dos, wanted);
            r.setAl(0);
            return true;
        }
        case 0x2C: {
            DosDateTime now = dosNow(dos);
            r.cx =
                wordOf(static_cast<std::uint8_t>(now.hour), static_cast<std::uint8_t>(now.minute));
            r.dx = wordOf(static_cast<std::uint8_t>(now.second),
                          static_cast<std::uint8_t>(now.hundredths));
            return true;
        }
        case 0x2D: {
            // The register bytes are unsigned, so upper limits are enough. A leap second (60) is
            // refused.
            if (r.ch() > 23 || r.cl() > 59 || r.dh() > 59 || r.dl() > 99) {
                r.setAl(0xFF);
                return true;
            }
            // The date is kept as DOS sees it, including one set earlier with 2Bh, because dosNow
            // already contains the old offset.
            DosDateTime wanted = dosNow(dos);
            wanted.hour = r.ch();
            wanted.minute = r.cl();
            wanted.second = r.dh();
            wanted.hundredths = r.dl();
            moveClockTo(dos, wanted);
            r.setAl(0);
            return true;
        }
        case 0x2E:
            dos.services.verifyWrites = r.al() != 0;
            return true;
        case 0x54:
            r.setAl(dos.services.verifyWrites ? 1 : 0);
            return true;
        case 0x30: {
            DosVersion version = dosVersion(dos);
            // The major version goes to AL and the minor to AH, so 3.30 is 0x1E03.
            r.ax = wordOf(version.minor, version.major);
            r.bx = 0;
            r.cx = 0;
            return true;
        }
        case 0x33:
            switch (r.al()) {
                case 0x00:
                    // Only DL carries the answer; DH keeps the caller's value.
                    setLow(r.dx, dos.services.breakChecking ? 1 : 0);
                    return true;
                case 0x01:
                    dos.services.breakChecking = r.dl() != 0;
                    return true;
                case 0x05:
                    setLow(r.dx, 3);  // booted from C:
                    return true;
                case 0x06: {
                    // The true version exists from DOS 5 on; before, the
                    // function is unknown.
                    DosVersion version = dosVersion(dos);
                    if (version.major < 5) {
                        r.setAl(0xFF);
                        return true;
                    }
                    // BX has the same order as AX in function 30h, major version in the low byte.
                    r.bx = wordOf(version.minor, version.major);
                    r.dx = 0;
                    return true;
                }
                default:
                    r.setAl(0xFF);
                    return true;
            }
        case 0x38:
            countryInformation(dos, r);
            return true;
        case 0x58:
            // Allocation strategy: first fit is the only one.
            if (r.al() == 0x00)
                r.ax = 0;
            else if (r.al() != 0x01)
                fail(dos, r, 1);
            return true;
        case 0x59: {
            // Reading the error does not clear it, so a second call gives the same answer until
            // lastError changes.
            const ExtendedError& error = dos.services.lastError;
            r.ax = error.code;
            r.bx = wordOf(error.errorClass, error.action);
            // The locus belongs in CH; CL stays as the caller had it.
            setHigh(r.cx, error.locus);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform::dos
