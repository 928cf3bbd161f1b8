/*
 * Exercises the simulated ports through the public interface, measuring waits as differences on
 * the simulated clock, so seconds of protocol time cost no real waiting.
 */
#include "platform/host/serial/simulated_serial.h"

#include <gtest/gtest.h>

#include "platform/host/serial/modem_registers.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(SimulatedSerial, WaitsMoveTheClockToTheNextArrival) {
    SimulatedClock clock;
    SimulatedSerialDevices devices(clock);
    SimulatedLine& line = devices.line(1);
    line.lines = modem::cts | modem::dsr | modem::dcd;
    line.onReceive = [&](std::string_view text) {
        // The reply is scheduled from inside send(), so its 700 ms count from the moment of
        // sending.
        if (text == "R") line.deliver("\x06", 700ms);
    };
    auto port = devices.open("COM1:4800,E,7,2,CS2000,DS2000,CD2000");
    auto start = clock.instant();
    port->send("R");
    port->waitForInput(300ms);
    EXPECT_EQ(port->waitingCount(), 0);
    EXPECT_EQ(clock.instant() - start, 300ms);
    // Starts at 300 ms and stops when the reply is due at 700, not at the 3300 its limit would
    // allow.
    port->waitForInput(3000ms);
    EXPECT_EQ(clock.instant() - start, 700ms);
    EXPECT_EQ(port->readWaiting(port->waitingCount()), "\x06");
    EXPECT_EQ(line.transmitted, "R");
}

TEST(SimulatedSerial, MissingLineTimesOutAfterItsLimit) {
    SimulatedClock clock;
    SimulatedSerialDevices devices(clock);
    devices.line(1).lines = modem::cts | modem::dsr;  // DCD off
    auto start = clock.instant();
    try {
        devices.open("COM1:4800,E,7,2,CS2000,DS2000,CD2000");
        ADD_FAILURE() << "opened without DCD";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number, 24);
    }
    // Only DCD is missing, so its own limit of 2000 ms is what passes before the failure.
    EXPECT_EQ(clock.instant() - start, 2000ms);
    EXPECT_FALSE(devices.line(1).isOpen());
}

TEST(SimulatedSerial, InjectedReadErrorHitsTheNextReadOnly) {
    SimulatedClock clock;
    SimulatedSerialDevices devices(clock);
    devices.line(1).lines = 0xB0;
    auto port = devices.open("COM1:4800,E,7,2");
    devices.line(1).deliver("ab");
    devices.line(1).failNextRead(57);
    // Counting leaves the injected read error pending. The first read then consumes the error but
    // not the bytes, so the second still gets "ab".
    EXPECT_EQ(port->waitingCount(), 2);
    EXPECT_THROW(port->readWaiting(2), SerialError);
    EXPECT_EQ(port->readWaiting(2), "ab");
}

}  // namespace
}  // namespace platform
