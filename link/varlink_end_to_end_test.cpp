// varlink as built, run in a temporary directory against the controller
// simulator on a pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/test_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Reads a descriptor until end of input, `until` a deadline, or (with
// `oneLine`) the first line end.
std::string readFrom(int fd, Clock::time_point deadline, bool oneLine) {
    std::string text;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (oneLine && text.find('\n') != std::string::npos) break;
    }
    return text;
}

// Starts a program with its standard output on a pipe; standard input is
// empty and standard error is dropped.
pid_t start(const std::vector<std::string>& command, const fs::path& directory,
            const std::vector<std::pair<std::string, std::string>>& environment, int& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(pipeEnds[1], 1);
        dup2(nothing, 2);
        close(pipeEnds[0]);
        if (chdir(directory.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

// Waits for a process for at most `limit`, then kills it; its exit status,
// or -1 if it had to be killed.
int finish(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        poll(nullptr, 0, 10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class VarlinkEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/varlink-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }

    void TearDown() override {
        if (simulator_ > 0) {
            kill(simulator_, SIGTERM);
            finish(simulator_, std::chrono::seconds(5));
            close(simulatorOutput_);
        }
        fs::remove_all(directory_);
    }

    void startSimulator(std::vector<std::string> options) {
        options.insert(options.begin(), {CTRLSIM_PROGRAM, "--fast"});
        simulator_ = start(options, directory_, {}, simulatorOutput_);
        ASSERT_GT(simulator_, 0);
        std::string line =
            readFrom(simulatorOutput_, Clock::now() + std::chrono::seconds(10), true);
        ASSERT_FALSE(line.empty()) << "the simulator did not start";
        device_ = line.substr(0, line.find('\n'));
    }

    // Runs varlink; returns what it showed on the screen.
    std::string runVarlink(bool linesWiredOn = true) {
        int output = -1;
        std::vector<std::pair<std::string, std::string>> environment{{"DOS_COM1", device_}};
        environment.emplace_back("DOS_COM1_MODEM", linesWiredOn ? "on" : "off");
        pid_t pid = start({VARLINK_PROGRAM}, directory_, environment, output);
        EXPECT_GT(pid, 0);
        std::string shown = readFrom(output, Clock::now() + std::chrono::seconds(30), false);
        close(output);
        EXPECT_EQ(finish(pid, std::chrono::seconds(5)), 0) << "varlink did not end with 0";
        return shown;
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        varlink::testing::writeFileBytes(directory_ / name, bytes);
    }
    std::string readFile(const std::string& name) {
        return varlink::testing::readFileBytes(directory_ / name);
    }

    fs::path directory_;
    std::string device_;
    pid_t simulator_ = -1;
    int simulatorOutput_ = -1;
};

// Values 5 to 14 of the simulator's generated table: (k + 1) / 4, negative for odd k.
const char* const kFiveToFourteen =
    "-1.5 \r\n 1.75 \r\n-2 \r\n 2.25 \r\n-2.5 \r\n 2.75 \r\n-3 \r\n 3.25 \r\n-3.5 \r\n 3.75 "
    "\r\n\x1A";

TEST_F(VarlinkEndToEnd, RangeTransfer) {
    startSimulator({"--generate", "30"});
    writeFile("rvars.par", "5,10\r\n");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_EQ(readFile("rvars.dat"), kFiveToFourteen);
}

TEST_F(VarlinkEndToEnd, WholeTable) {
    startSimulator({"--generate", "399"});
    writeFile("rvars.par", "0 0");
    EXPECT_EQ(runVarlink(), "");
    std::string data = readFile("rvars.dat");
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 399);
    EXPECT_EQ(data.substr(0, 7), " .25 \r\n");
    EXPECT_EQ(data.substr(data.size() - 10), " 99.75 \r\n\x1A");
}

TEST_F(VarlinkEndToEnd, EotAnswerToTheRangeFallsBackToTheWholeTable) {
    startSimulator({"--generate", "30", "--eot", "range"});
    writeFile("rvars.par", "5\n10\n");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_EQ(readFile("rvars.dat"), kFiveToFourteen);
}

TEST_F(VarlinkEndToEnd, RefusedTransferLeavesTheOldDataFile) {
    startSimulator({"--nak", "R=3"});
    writeFile("rvars.par", "5,10");
    writeFile("rvars.dat", "old values");
    EXPECT_EQ(runVarlink(), "Error in transaction :       21 \n");
    EXPECT_EQ(readFile("rvars.dat"), "old values");
}

TEST_F(VarlinkEndToEnd, ModemLinesOffOnAPseudoTerminal) {
    startSimulator({});
    writeFile("rvars.par", "5,10");
    EXPECT_EQ(runVarlink(false), "Error in opening :           1 \n");
}

TEST_F(VarlinkEndToEnd, ParameterFileMissingOrShort) {
    startSimulator({});
    EXPECT_EQ(runVarlink(), "\nFile not found in line 20080\n");
    writeFile("rvars.par", "5\r\n");
    EXPECT_EQ(runVarlink(), "\nInput past end in line 20090\n");
    EXPECT_FALSE(fs::exists(directory_ / "rvars.dat"));
}

}  // namespace
