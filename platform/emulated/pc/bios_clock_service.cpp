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
    return pc.memory.readWord(biosData::tickCount) |
           std::uint32_t{pc.memory.readWord(advance(biosData::tickCount, 2))} << 16;
}

}  // namespace

void serveClock(Pc& pc, Registers& r) {
    switch (r.ah()) {
        case 0x00: {
            // Ticks that passed while the program waited on the host count now.
            pc.timer.catchUp(pc.memory);
            std::uint32_t count = ticks(pc);
            r.cx = static_cast<std::uint16_t>(count >> 16);
            r.dx = static_cast<std::uint16_t>(count & 0xFFFF);
            r.setAl(pc.memory.readByte(biosData::midnightPassed));
            pc.memory.writeByte(biosData::midnightPassed, 0);
            return;
        }
        case 0x01:
            pc.memory.writeWord(biosData::tickCount, r.dx);
            pc.memory.writeWord(advance(biosData::tickCount, 2), r.cx);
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
