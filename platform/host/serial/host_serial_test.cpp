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
#include "platform/host/serial/serial_configuration.h"
#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Each test gets its own pseudo-terminal, so no bytes or line settings carry over from one test to
// the next.
class HostSerialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        // grantpt and unlockpt must both succeed before the other end can be opened by the path
        // that ptsname gives.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        device_ = ptsname(master_);
    }

    // The serial service with COM1 at `address`.
    static std::unique_ptr<SerialDevices> devicesAt(const std::string& address, bool linesWiredOn) {
        SerialConfiguration configuration;
        configuration.com[0] = {"DOS_COM1", address, linesWiredOn};
        // Lines are made at first use, so this path is never tried while a test touches only COM1.
        configuration.com[1] = {"DOS_COM2", "/nonexistent/tty", false};
        return hostSerialDevices(configuration);
    }
    // ... at the pseudo-terminal.
    std::unique_ptr<SerialDevices> devices(bool linesWiredOn = false) {
        return devicesAt(device_, linesWiredOn);
    }
    void TearDown() override { close(master_); }

    // Gives up after two seconds without a byte, the limit starting afresh for each chunk, and
    // returns what came. A short answer then fails the caller's comparison instead of hanging the
    // test.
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
    std::string device_;
};

TEST_F(HostSerialTest, PseudoTerminalLinesReadOffUnlessWiredOn) {
    EXPECT_EQ(devices()->readIoPort(modem::com1Status) & 0xF0, 0);
    auto wired = devices(true);
    // The mask drops the delta bits. This first read compares the lines with 0, so the whole
    // register is 0xBB: 0xB0 for the lines and 0x0B for their changes.
    EXPECT_EQ(wired->readIoPort(modem::com1Status) & 0xF0, modem::cts | modem::dsr | modem::dcd);
    wired->writeIoPort(modem::com1Control, 3);
    EXPECT_EQ(wired->readIoPort(modem::com1Control), 3);
    // 0x3FD lies between the control and status registers and is neither, so the read gives 0xFF.
    EXPECT_EQ(wired->readIoPort(0x3FD), 0xFF);
}

TEST_F(HostSerialTest, OpeningWithoutLinesTimesOut) {
    try {
        auto serial = devices();
        serial->open("COM1:4800,E,7,2,CS100,DS100,CD100");
        ADD_FAILURE() << "opened without CTS";
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number, 24);
    }
}

// Ports that lead nowhere: the error names the port and the host's reason.
TEST_F(HostSerialTest, PortsThatCannotBeOpened) {
    struct Case {
        std::string address;
        std::string reason;
    } cases[] = {
        {"/nonexistent/tty", "COM1: /nonexistent/tty: No such file or directory"},
        {"", "COM1: DOS_COM1=\"\": empty address"},
        {"rfc2217://127.0.0.1", "COM1: DOS_COM1=\"rfc2217://127.0.0.1\": no port number"},
        {"socket://127.0.0.1:telnet", "the port must be a number"},
        {"rfc2217://:2217", "no host name"},
        {"telnet://127.0.0.1:23", "unknown kind of address"},
        {"socket://127.0.0.1:1", "COM1: socket://127.0.0.1:1: cannot connect"},
        {"rfc2217://127.0.0.1:1", "COM1: rfc2217://127.0.0.1:1: cannot connect"},
    };
    for (const auto& c : cases) {
        try {
            auto serial = devicesAt(c.address, true);
            // writeIoPort keeps a SerialError as the port's fault and does not pass it on, so the
            // exception checked below comes from open.
            serial->writeIoPort(modem::com1Control, 3);
            serial->open("COM1:4800,E,7,2");
            ADD_FAILURE() << "opened " << c.address;
        } catch (const SerialError& e) {
            EXPECT_EQ(e.number, 68) << c.address;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(HostSerialTest, BytesPassUntranslatedBothWays) {
    auto serial = devices(true);
    // The nonzero limits make send check the lines before each byte; wired on, they pass at once.
    auto port = serial->open("COM1:4800,E,7,2,CS2000,DS2000,CD2000");
    port->send(std::string("R\r\n\x06", 4));
    EXPECT_EQ(readMaster(4), std::string("R\r\n\x06", 4));

    EXPECT_EQ(port->waitingCount(), 0);
    auto start = std::chrono::steady_clock::now();
    port->waitForInput(50ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);

    // A terminal not in raw mode would act on these bytes: DC1 and DC3 as flow control, CR turned
    // into LF, 0x04 as end of file, 0x03 as an interrupt.
    std::string reply("\x11\x13\r\nD\x04\x03", 7);
    ASSERT_EQ(write(master_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    std::string got;
    // The reply may arrive in pieces, so rounds are added up, at most 20 of them.
    for (int i = 0; i < 20 && got.size() < reply.size(); ++i) {
        port->waitForInput(1000ms);
        got += port->readWaiting(port->waitingCount());
    }
    EXPECT_EQ(got, reply);
    port->close();
    // The first close cleared the port's pointer, so a second one returns at once.
    port->close();
}

}  // namespace
}  // namespace platform
