// Every byte written whatever the descriptor takes at a time, and a failure
// told by the host's error number.
#include "platform/host/files/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace platform {
namespace {

extern "C" void ignoreAlarm(int) {}

// A write larger than the pipe holds, with a reader that takes it slowly and
// a timer that interrupts the writer: all of it arrives, in order.
TEST(WriteAll, WritesEveryByteThroughPartialAndInterruptedWrites) {
    struct sigaction quiet {};
    quiet.sa_handler = ignoreAlarm;  // no SA_RESTART: writes are interrupted
    struct sigaction before {};
    sigaction(SIGALRM, &quiet, &before);
    itimerval every{{0, 2000}, {0, 2000}};
    setitimer(ITIMER_REAL, &every, nullptr);

    for (bool nonBlocking : {false, true}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        if (nonBlocking) fcntl(ends[1], F_SETFL, O_NONBLOCK);
        std::string bytes(1 << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        std::string got;
        std::thread reader([&] {
            char buffer[4096];
            for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;) {
                if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
            }
        });
        EXPECT_EQ(writeAll(ends[1], bytes, 10000), 0) << nonBlocking;
        close(ends[1]);
        reader.join();
        close(ends[0]);
        EXPECT_TRUE(got == bytes) << nonBlocking;
    }
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &before, nullptr);
}

TEST(WriteAll, AFailureIsTheHostsErrorNumber) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    // Nobody reads: a full pipe that stays full is a wait that runs out.
    EXPECT_EQ(writeAll(ends[1], std::string(1 << 20, 'x'), 20), ETIMEDOUT);
    close(ends[0]);
    const auto pipeAction = signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(writeAll(ends[1], "x"), EPIPE);
    signal(SIGPIPE, pipeAction);
    close(ends[1]);
    EXPECT_EQ(writeAll(-1, "x"), EBADF);
    EXPECT_EQ(writeAll(-1, ""), 0);
}

}  // namespace
}  // namespace platform
