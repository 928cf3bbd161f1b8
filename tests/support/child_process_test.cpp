// Starting programs and waiting for them, every wait bounded.

#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace testsupport {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::unique_ptr<ChildProcess> shell(const std::string& script) {
    ChildOptions options;
    options.command = {"sh", "-c", script};
    return std::make_unique<ChildProcess>(options);
}

TEST(ChildProcess, HowItEnded) {
    struct Case {
        std::vector<std::string> command;
        int exitCode;
    };
    // The second shell sends itself SIGTERM, signal 15, so 143 is expected. In the third case fork
    // succeeds and only exec fails: the constructor does not throw, and the child ends with 127.
    const Case cases[] = {
        {{"sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "kill -TERM $$"}, 128 + 15},
        {{"/nonexistent/program"}, 127},
    };
    for (const Case& c : cases) {
        ChildOptions options;
        options.command = c.command;
        ChildProcess child(options);
        EXPECT_EQ(child.finish(10s), c.exitCode) << c.command.back();
        EXPECT_FALSE(child.running());
    }
}

// The wait ends when the process does, not at the next look.
TEST(ChildProcess, WaitEndsWithTheProcess) {
    // With exec the shell becomes the sleep, so the id that is killed is that of the sleep itself.
    auto child = shell("exec sleep 30");
    auto start = Clock::now();
    EXPECT_FALSE(child->waitForExit(100ms));
    EXPECT_GE(Clock::now() - start, 90ms);
    // The destructor kills the sleep here instead of sitting out its 30 seconds.
    child.reset();

    ChildOptions talking;
    talking.command = {"sh", "-c", "read line; echo got $line"};
    talking.inputPipe = true;
    ChildProcess echo(talking);
    ASSERT_EQ(write(echo.input(), "x\n", 2), 2);
    // Waiting before reading works because the six bytes fit in the pipe and stay readable after
    // their writer has ended.
    EXPECT_TRUE(echo.waitForExit(10s));
    char text[16] = {};
    EXPECT_EQ(read(echo.output(), text, sizeof text), 6);
    EXPECT_STREQ(text, "got x\n");
    EXPECT_EQ(echo.exitCode(), 0);
}

TEST(ChildProcess, RunsInItsFolderWithItsEnvironment) {
    ChildOptions options;
    options.command = {"sh", "-c", "echo \"$WHO:$(pwd)\""};
    options.directory = "/";
    options.environment = {{"WHO", "child"}};
    // The test's own value differs from the one in the options, so the output shows which of the
    // two the child received.
    setenv("WHO", "test", 1);
    ChildProcess child(options);
    EXPECT_EQ(child.finish(10s), 0);
    // At most 31 bytes are read, so the last zero remains as the terminator.
    char text[32] = {};
    EXPECT_GT(read(child.output(), text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "child:/\n");
    unsetenv("WHO");
}

TEST(ChildProcess, ProcessThatWillNotEndIsKilled) {
    // The ignored TERM carries over exec, so the sleep ignores it as the shell did.
    auto stubborn = shell("trap '' TERM; echo ready; exec sleep 30");
    pollfd ready{stubborn->output(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1);  // the signal is ignored from now on
    auto start = Clock::now();
    // SIGTERM has no effect, the 200 ms run out, and finish kills the process, hence -1 long
    // before the sleep would end.
    EXPECT_EQ(stubborn->stop(200ms), -1);
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_FALSE(stubborn->running());
}

}  // namespace
}  // namespace testsupport
