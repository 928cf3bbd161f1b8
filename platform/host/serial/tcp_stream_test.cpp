// TCP connections on the loopback address: failures, and a server that goes away.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/host/serial/byte_stream.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 at a free port.
struct Listener {
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), size);
        listen(fd, 1);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = std::to_string(ntohs(address.sin_port));
    }
    ~Listener() { close(fd); }
    int fd;
    std::string port;
};

TEST(TcpStream, ServerThatGoesAwayIsNoticedWithoutASignal) {
    Listener listener;
    std::string reason;
    auto stream = connectTcp("localhost", listener.port, 2000ms, reason);
    ASSERT_TRUE(stream) << reason;
    int server = accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(server, 0);
    ASSERT_EQ(write(server, "last", 4), 4);
    close(server);

    stream->waitReadable(2000ms);
    std::string got;
    for (int i = 0; i < 100 && stream->receive(got); ++i) stream->waitReadable(20ms);
    EXPECT_EQ(got, "last");
    EXPECT_FALSE(stream->receive(got));
    EXPECT_FALSE(stream->send("more"));  // no SIGPIPE: the test would die of it

    auto start = std::chrono::steady_clock::now();
    stream->waitReadable(50ms);  // a gone connection sleeps the wait out
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
}

TEST(TcpStream, RefusedConnectionSaysWhy) {
    std::string port;
    {
        Listener closed;
        port = closed.port;
    }
    std::string reason;
    EXPECT_FALSE(connectTcp("127.0.0.1", port, 2000ms, reason));
    EXPECT_EQ(reason, "cannot connect to 127.0.0.1 port " + port + ": Connection refused");
}

// A signal during the wait for a connection does not end the wait: it goes
// on for the rest of the limit. The server's queue is full, so the
// connection stays under way until the limit.
TEST(TcpStream, SignalDuringTheConnectionWaitIsNotAFailure) {
    Listener listener;
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(listener.port)));
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting.push_back(fd);
    }
    struct sigaction ignore {};
    ignore.sa_handler = [](int) {};  // no SA_RESTART: the wait is interrupted
    struct sigaction before {};
    sigaction(SIGALRM, &ignore, &before);
    itimerval soon{};
    soon.it_value.tv_usec = 100'000;
    setitimer(ITIMER_REAL, &soon, nullptr);

    std::string reason;
    auto start = std::chrono::steady_clock::now();
    auto stream = connectTcp("127.0.0.1", listener.port, 600ms, reason);
    auto waited = std::chrono::steady_clock::now() - start;
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    for (int fd : waiting) close(fd);

    EXPECT_FALSE(stream);
    EXPECT_EQ(reason,
              "cannot connect to 127.0.0.1 port " + listener.port + ": Connection timed out");
    EXPECT_GE(waited, 550ms);
}

}  // namespace
}  // namespace platform
