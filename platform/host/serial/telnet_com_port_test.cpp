// The Telnet COM-port layer against an in-memory server.

#include "platform/host/serial/telnet_com_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/host/serial/memory_stream.h"
#include "platform/host/serial/serial_options.h"

namespace platform::telnet {
namespace {

using namespace std::chrono_literals;

using platform::testing::MemoryStream;

// Built from numbers because zero bytes, such as BINARY, would end a string made from a literal.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Frames the body as it stands, without doubling: a test that wants a 255 inside must write it
// twice.
std::string sb(std::initializer_list<int> body) {
    std::string out = bytes({IAC, SB, COM_PORT_OPTION});
    out += bytes(body);
    return out + bytes({IAC, SE});
}

class TelnetComPortTest : public ::testing::Test {
  protected:
    // Declared before the connection, which holds a reference to it and so must be destroyed
    // first. The limit of 100 ms keeps the tests of unanswered requests short.
    MemoryStream server;
    ComPortConnection connection{server, 100ms};
};

TEST_F(TelnetComPortTest, NegotiatesBinarySuppressGoAheadAndComPort) {
    // The replies come in two chunks, so the wait has to go on after the first with some options
    // still requested. The offer of option 1 was never asked for.
    server.chunks = {bytes({IAC, DO, BINARY, IAC, DO, SUPPRESS_GO_AHEAD}),
                     bytes({IAC, WILL, BINARY, IAC, WILL, SUPPRESS_GO_AHEAD, IAC, DO,
                            COM_PORT_OPTION, IAC, WILL, 1 /* echo */})};
    connection.negotiate();
    EXPECT_EQ(server.sent, bytes({IAC, WILL, BINARY, IAC, WILL, SUPPRESS_GO_AHEAD, IAC, WILL,
                                  COM_PORT_OPTION, IAC, DO, BINARY, IAC, DO, SUPPRESS_GO_AHEAD,
                                  // only the option nobody asked for is answered
                                  IAC, DONT, 1}));
    for (std::uint8_t option : {BINARY, SUPPRESS_GO_AHEAD, COM_PORT_OPTION}) {
        EXPECT_EQ(connection.local(option), OptionState::active) << int(option);
    }
    EXPECT_EQ(connection.remote(BINARY), OptionState::active);
    EXPECT_EQ(connection.remote(SUPPRESS_GO_AHEAD), OptionState::active);
    // A refused option leaves no entry and reads as inactive.
    EXPECT_EQ(connection.remote(1), OptionState::inactive);

    // A server that turns an option off later is answered once.
    server.sent.clear();
    // The first DONT finds the option active and is confirmed with WONT; the second finds it
    // inactive and gets no reply.
    server.chunks = {bytes({IAC, DONT, BINARY, IAC, DONT, BINARY})};
    connection.receive();
    connection.receive();
    EXPECT_EQ(server.sent, bytes({IAC, WONT, BINARY}));
    EXPECT_EQ(connection.local(BINARY), OptionState::inactive);
}

TEST_F(TelnetComPortTest, ServerThatAnswersNothingCostsTheReplyLimitOnly) {
    auto start = std::chrono::steady_clock::now();
    connection.negotiate();
    auto waited = std::chrono::steady_clock::now() - start;
    // All five requests wait under the one deadline, so the cost is a single reply limit.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 1s);
    EXPECT_EQ(connection.local(COM_PORT_OPTION), OptionState::active);  // as asked
    // Waits out a second limit of its own, which is not part of the time measured above.
    connection.awaitModemState();
    EXPECT_FALSE(connection.modemState());
    server.sent.clear();
    // 3 sets both the DTR and the RTS bit. The settings still go out, as silence does not count as
    // a lost connection.
    connection.setOutputLines(3);
    EXPECT_EQ(server.sent, sb({com::setControl, com::dtrOn}) + sb({com::setControl, com::rtsOn}));
}

TEST_F(TelnetComPortTest, EachSettingAndItsAnswer) {
    // One row for each setting: the call, the exact bytes it must send, and a framed reply with
    // the number it is stored under.
    struct Case {
        std::function<void(ComPortConnection&)> ask;
        std::string sent;
        std::string answer;  // the server's reply
        std::uint8_t command;
    };
    SerialOptions line;
    // 4800 is 0x12C0, hence the value bytes 0, 0, 0x12, 0xC0 in the first row.
    line.speed = 4800;
    line.parity = 'E';
    line.dataBits = 7;
    line.stopBits = 2;
    const Case cases[] = {
        {[&](ComPortConnection& c) { c.setLine(line); },
         sb({com::setBaudRate, 0, 0, 0x12, 0xC0}) + sb({com::setDataSize, 7}) +
             sb({com::setParity, 3}) + sb({com::setStopSize, 2}) +
             sb({com::setControl, com::noFlowControl}),
         sb({101, 0, 0, 0x12, 0xC0}), 101},
        {[](ComPortConnection& c) { c.setOutputLines(0); },
         sb({com::setControl, com::dtrOff}) + sb({com::setControl, com::rtsOff}),
         sb({105, com::rtsOff}), 105},
        {[](ComPortConnection& c) { c.askForModemState(); }, sb({com::setModemStateMask, 0xB0}),
         sb({111, 0xB0}), 111},
        {[](ComPortConnection& c) { c.purgeReceived(); }, sb({com::purgeData, 1}), sb({112, 1}),
         112},
    };
    for (const auto& c : cases) {
        server.sent.clear();
        c.ask(connection);
        EXPECT_EQ(server.sent, c.sent);
        // Queued only after the request, so the purge row first waits its full limit in vain. The
        // late answer is recorded all the same.
        server.chunks = {c.answer};
        connection.receive();
        ASSERT_TRUE(connection.answer(c.command)) << int(c.command);
        // Cuts the four bytes IAC, SB, option and command from the front and IAC, SE from the end.
        // The ten-byte speed reply leaves four. This holds only while no value contains a 255,
        // which would be doubled in the frame.
        EXPECT_EQ(*connection.answer(c.command), c.answer.substr(4, c.answer.size() - 6));
    }
    // None of the replies may leak into the data stream.
    EXPECT_EQ(connection.dataWaiting(), 0u);
}

// Data sent behind PURGE-DATA goes only when the server has purged; a server
// that does not answer is waited for once.
TEST_F(TelnetComPortTest, PurgeWaitsForTheServersAnswer) {
    server.answerEverything();
    server.chunks = {"stale"};
    connection.purgeReceived();
    EXPECT_TRUE(connection.answer(com::purgeData + com::serverOffset));
    // The purge concerns the server's buffer only: data that arrives here during the wait is kept.
    EXPECT_EQ(connection.takeData(10), "stale");

    MemoryStream silent;
    ComPortConnection unanswered(silent, 100ms);
    auto start = std::chrono::steady_clock::now();
    unanswered.purgeReceived();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    start = std::chrono::steady_clock::now();
    unanswered.purgeReceived();
    // Half the reply limit, so a second full wait would fail the test. The request is still sent
    // both times, as the next check shows.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(silent.sent, sb({com::purgeData, 1}) + sb({com::purgeData, 1}));
}

TEST_F(TelnetComPortTest, ModemStateIsTheLastNotification) {
    // The notification sits between two data bytes in one chunk: it must be taken out and the data
    // around it joined up.
    server.chunks = {"A" + sb({107, 0x30}) + "B", sb({107, 0xB1})};
    connection.receive();
    EXPECT_EQ(connection.modemState(), 0x30);
    connection.receive();
    EXPECT_EQ(connection.modemState(), 0xB1);
    EXPECT_EQ(connection.takeData(10), "AB");
}

TEST_F(TelnetComPortTest, IacIsDoubledBothWays) {
    connection.sendData(bytes({'A', 0xFF, 'B'}));
    EXPECT_EQ(server.sent, bytes({'A', 0xFF, 0xFF, 'B'}));
    SerialOptions line;
    line.speed = 0xFF;  // a value byte of 255 inside a subnegotiation
    server.sent.clear();
    connection.setLine(line);
    // The first message is eleven bytes: four of header, three zeros, the doubled 255 and two to
    // close. The other settings follow it and are not compared here.
    EXPECT_EQ(server.sent.substr(0, 11), bytes({IAC, SB, 44, 1, 0, 0, 0, 0xFF, 0xFF, IAC, SE}));

    server.chunks = {bytes({'x', 0xFF, 0xFF, 'y'}) + sb({107, 0xFF, 0xFF})};
    connection.receive();
    EXPECT_EQ(connection.takeData(10), bytes({'x', 0xFF, 'y'}));
    // The doubled 255 in the body counts as one value byte.
    EXPECT_EQ(connection.modemState(), 0xFF);
}

TEST_F(TelnetComPortTest, CommandSplitAcrossReadsAtAnyPoint) {
    // Holds a case for each parser state: plain data, a doubled IAC, a subnegotiation, an option
    // and a command without meaning here.
    const std::string stream = "ab" + bytes({IAC, IAC}) + sb({107, 0xB0}) +
                               bytes({IAC, WILL, BINARY}) + bytes({IAC, 241 /* NOP */}) + "cd";
    // Starts at 1 and stops before the end, so both pieces hold at least one byte. Each cut gets a
    // fresh connection, so no parser state carries over.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        MemoryStream peer;
        ComPortConnection split(peer, 10ms);
        peer.chunks = {stream.substr(0, cut), stream.substr(cut)};
        split.receive();
        split.receive();
        EXPECT_EQ(split.takeData(100), "ab" + bytes({0xFF}) + "cd") << cut;
        EXPECT_EQ(split.modemState(), 0xB0) << cut;
        // BINARY was never requested on this connection, so the server's WILL is a new offer and
        // is accepted exactly once.
        EXPECT_EQ(peer.sent, bytes({IAC, DO, BINARY})) << cut;
    }
}

TEST_F(TelnetComPortTest, ClosedConnectionIsNoticedAndSendsNothing) {
    server.chunks = {"last"};
    // One receive both delivers the last bytes and reports the close, so the data must survive the
    // loss of the connection.
    server.closed = true;
    connection.receive();
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(connection.takeData(10), "last");
    EXPECT_FALSE(connection.sendData("x"));
    // The failed sendData must not have reached the stream at all.
    EXPECT_EQ(server.sent, "");
}

}  // namespace
}  // namespace platform::telnet
