// INT 1Ah: the tick count that the timer keeps in the BIOS data area, and the
// real-time clock, which reads the host's clock.

#include "platform/emulated/pc/bios_services.h"
#include "platform/emulated/pc/register_bytes.h"
#include "platform/host/clock/clock.h"

namespace platform::bios {
namespace {

std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

std::uint32_t ticks(const Pc& pc) {
    return pc.memory.readWord(biosData::timerTicks) |
           std::uint32_t{pc.memory.readWord(advance(biosData::timerTicks, 2))} << 16;
}

}  // namespace

std::uint32_t ticksSinceMidnight(int hour, int minute, int second, int hundredths) {
    // 1,193,180 Hz / 65,536 = 18.2065 ticks a second.
    std::uint64_t centiseconds =
        ((std::uint64_t(hour) * 60 + std::uint64_t(minute)) * 60 + std::uint64_t(second)) * 100 +
        std::uint64_t(hundredths);
    return static_cast<std::uint32_t>(centiseconds * 1193180 / 65536 / 100);
}

void serveClock(Pc& pc, Registers& r) {
    switch (r.ah()) {
        case 0x00: {
            std::uint32_t count = ticks(pc);
            r.cx = static_cast<std::uint16_t>(count >> 16);
            r.dx = static_cast<std::uint16_t>(count & 0xFFFF);
            r.setAl(pc.memory.readByte(biosData::midnightPassed));
            pc.memory.writeByte(biosData::midnightPassed, 0);
            return;
        }
        case 0x01:
            pc.memory.writeWord(biosData::timerTicks, r.dx);
            pc.memory.writeWord(advance(biosData::timerTicks, 2), r.cx);
            pc.memory.writeByte(biosData::midnightPassed, 0);
            return;
        case 0x02: {
            DosDateTime now = hostClock().now();
            r.cx = wordOf(bcd(now.hour), bcd(now.minute));
            r.dx = wordOf(bcd(now.second), 0);
            r.carry = false;
            return;
        }
        case 0x04: {
            DosDateTime now = hostClock().now();
            r.cx = wordOf(bcd(now.year / 100), bcd(now.year % 100));
            r.dx = wordOf(bcd(now.month), bcd(now.day));
            r.carry = false;
            return;
        }
        case 0x03:
        case 0x05:
            r.carry = false;  // the real-time clock is the host's: setting it is ignored
            return;
        default:
            pc.traceUnserved(0x1A, r);
    }
}

}  // namespace platform::bios
