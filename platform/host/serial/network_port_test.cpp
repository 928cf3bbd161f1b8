// The serial service over a network serial server with the COM-port option,
// the server played in memory.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/host/serial/memory_stream.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_configuration.h"
#include "platform/host/serial/serial_line.h"
#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::comPortMessage;
using testing::MemoryStream;

constexpr int kNotifyModemState = 107;

class NetworkPortTest : public ::testing::Test {
  protected:
    NetworkPortTest() { server.answerEverything(); }

    std::unique_ptr<SerialDevices> devices(bool linesWiredOn) {
        SerialConfiguration configuration;
        configuration.com[0] = {"DOS_COM1", "rfc2217://server:2217", linesWiredOn};
        configuration.com[1] = {"DOS_COM2", "/nonexistent/tty", false};
        return hostSerialDevices(configuration, testing::connectorTo(server));
    }

    MemoryStream server;
};

TEST_F(NetworkPortTest, DiscardingMakesTheServerDropWhatItHolds) {
    auto serial = devices(true);
    auto port = serial->open("COM1:4800,E,7,2");
    server.sent.clear();
    port->discardPending();
    EXPECT_EQ(server.sent, comPortMessage({12, 1}));  // PURGE-DATA, the server's receive buffer
}

// The server's notification ends the wait for the lines as it arrives; the
// port waits on the connection for it, for as long as the open allows.
TEST_F(NetworkPortTest, LinesThatComeOnLateAreWaitedForOnTheConnection) {
    auto serial = devices(false);
    server.chunks.push_back(comPortMessage({kNotifyModemState, 0x00}));
    server.arriving.push_back(
        comPortMessage({kNotifyModemState, modem::cts | modem::dsr | modem::dcd}));
    std::unique_ptr<SerialPort> port;
    EXPECT_NO_THROW(port = serial->open("COM1:4800,E,7,2,CS1000,DS1000,CD1000"));
    ASSERT_FALSE(server.waits.empty());
    EXPECT_GT(server.waits.back(), 500ms);
    EXPECT_TRUE(server.arriving.empty());
}

}  // namespace
}  // namespace platform
