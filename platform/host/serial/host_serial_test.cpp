// The host backend on a pseudo-terminal: the test holds the master side and
// plays the far end of the line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class HostSerialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        setenv("DOS_COM1", ptsname(master_), 1);
        unsetenv("DOS_COM1_MODEM");
    }
    void TearDown() override { close(master_); }

    std::string readMaster(std::size_t wanted) {
        std::string got;
        while (got.size() < wanted) {
            pollfd watch{master_, POLLIN, 0};
            if (poll(&watch, 1, 2000) <= 0) break;
            char buffer[64];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    int master_ = -1;
};

TEST_F(HostSerialTest, PseudoTerminalLinesReadOffUnlessWiredOn) {
    SerialDevices& devices = hostSerialDevices();
    EXPECT_EQ(devices.readIoPort(modem::com1Status) & 0xF0, 0);
    setenv("DOS_COM1_MODEM", "on", 1);
    EXPECT_EQ(devices.readIoPort(modem::com1Status) & 0xF0, modem::cts | modem::dsr | modem::dcd);
    devices.writeIoPort(modem::com1Control, 3);
    EXPECT_EQ(devices.readIoPort(modem::com1Control), 3);
    EXPECT_EQ(devices.readIoPort(0x3FD), 0xFF);
}

TEST_F(HostSerialTest, OpeningWithoutLinesTimesOut) {
    try {
        hostSerialDevices().open("COM1:4800,E,7,2,CS100,DS100,CD100");
        ADD_FAILURE() << "opened without CTS";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number, 24);
    }
}

TEST_F(HostSerialTest, MissingDeviceIsUnavailable) {
    setenv("DOS_COM1", "/nonexistent/tty", 1);
    try {
        hostSerialDevices().open("COM1:4800,E,7,2");
        ADD_FAILURE() << "opened a missing device";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number, 68);
    }
}

TEST_F(HostSerialTest, BytesPassUntranslatedBothWays) {
    setenv("DOS_COM1_MODEM", "on", 1);
    auto port = hostSerialDevices().open("COM1:4800,E,7,2,CS2000,DS2000,CD2000");
    port->send(std::string("R\r\n\x06", 4));
    EXPECT_EQ(readMaster(4), std::string("R\r\n\x06", 4));

    EXPECT_EQ(port->waitingCount(), 0);
    auto start = std::chrono::steady_clock::now();
    port->waitForInput(50ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);

    std::string reply("\x11\x13\r\nD\x04\x03", 7);
    ASSERT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    std::string got;
    for (int i = 0; i < 20 && got.size() < reply.size(); ++i) {
        port->waitForInput(1000ms);
        got += port->readWaiting(port->waitingCount());
    }
    EXPECT_EQ(got, reply);
    port->close();
    port->close();
}

}  // namespace
}  // namespace platform
