// Opening the link: modem registers, handshake lines, attempts, greeting.

#include <gtest/gtest.h>

#include "link/link_test_fixture.h"
#include "platform/host/serial/memory_stream.h"
#include "platform/host/serial/serial_configuration.h"
#include "platform/host/serial/serial_line.h"

namespace varlink {
namespace {

using namespace std::chrono_literals;
namespace modem = platform::modem;

class LineSetup : public testing::LinkTest {
  protected:
    void openLink() {
        link.initialise();
        link.open();
    }
};

TEST_F(LineSetup, OpensAndGreetsTheController) {
    attach({});
    openLink();
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(line.modemControl(), modem::dtr | modem::rts);
    EXPECT_EQ(line.transmitted, "\x06\x06");
    EXPECT_EQ(link.waitingCount(), 0);  // the controller's answer is thrown away
    EXPECT_EQ(line.opens(), 1);
    EXPECT_EQ(link.modemStatusPort, 0x3FE);
}

TEST_F(LineSetup, ControllerLinesMissing) {
    for (std::uint8_t lines :
         {std::uint8_t(modem::cts), std::uint8_t(modem::dsr | modem::dcd), std::uint8_t(0)}) {
        line.lines = lines;
        link.initialised = false;
        int readsBefore = devices.statusReads(1);
        openLink();
        EXPECT_EQ(link.status, 1);
        EXPECT_EQ(devices.statusReads(1) - readsBefore, 3001);
        EXPECT_EQ(line.opens(), 0);
    }
}

TEST_F(LineSetup, CarrierMissingCostsSixAttempts) {
    line.lines = modem::cts | modem::dsr;
    auto start = clock.instant();
    openLink();
    EXPECT_EQ(link.status, 1);
    EXPECT_EQ(line.opens(), 6);
    EXPECT_EQ(clock.instant() - start, 6 * 2000ms);
    EXPECT_FALSE(line.isOpen());
}

TEST_F(LineSetup, OpensAtTheSixthAttempt) {
    line.failOpens(5, 68);
    openLink();
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(line.opens(), 6);

    link.closePort();
    link.initialised = false;
    line.failOpens(6, 68);
    openLink();
    EXPECT_EQ(link.status, 1);
    EXPECT_FALSE(link.port);
}

TEST_F(LineSetup, SilentControllerIsWaitedForUpToTwoSeconds) {
    clock.set(testing::timeOfDay(59, 0));  // the wait wraps the minute
    auto start = clock.instant();
    openLink();
    EXPECT_EQ(link.status, 0);
    EXPECT_GE(clock.instant() - start, 1000ms);
    EXPECT_LE(clock.instant() - start, 2000ms);
    EXPECT_EQ(link.timer.reading(), 1);
}

TEST_F(LineSetup, FailedGreetingCostsAnAttempt) {
    line.failNextSend(24);
    openLink();
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(line.opens(), 2);
}

TEST_F(LineSetup, SecondInitialisationIsRefused) {
    link.initialise();
    link.firstIndex = 7;
    link.initialise();
    EXPECT_EQ(link.status, 1);
    EXPECT_EQ(link.firstIndex, 7);
}

TEST_F(LineSetup, UnknownPortName) {
    link.initialise();
    link.portName = "COM3:";
    link.open();
    EXPECT_EQ(link.status, 1);
    EXPECT_EQ(devices.statusReads(1), 0);
}

TEST_F(LineSetup, PortServicesNeedAnOpenPort) {
    link.initialise();
    try {
        link.send("R");
        ADD_FAILURE() << "sent on a closed port";
    } catch (const platform::SerialError& e) {
        EXPECT_EQ(e.number, 52);
    }
    link.closePort();  // closing a closed port does nothing
}

// On a network serial server, what the server still holds for the port is
// waiting input too: discarding makes the server drop it (PURGE-DATA) and
// drops what has come through.
TEST(LineSetupOnTheNetwork, DiscardingInputPurgesTheServerAndTheBuffer) {
    platform::testing::MemoryStream server;
    server.answerEverything();
    platform::SerialConfiguration configuration;
    configuration.com[0] = {"DOS_COM1", "rfc2217://server:2217", true};
    auto serial =
        platform::hostSerialDevices(configuration, platform::testing::connectorTo(server));
    platform::SimulatedClock clock(testing::timeOfDay(10));
    ControllerLink link(*serial, clock);
    link.port = serial->open("COM1:4800,E,7,2");
    server.chunks = {"stale"};
    ASSERT_EQ(link.waitingCount(), 5);
    server.chunks.push_back("more");
    server.sent.clear();
    link.discardInput();
    EXPECT_EQ(server.sent, platform::testing::comPortMessage({12, 1}));
    EXPECT_EQ(link.waitingCount(), 0);
}

}  // namespace
}  // namespace varlink
