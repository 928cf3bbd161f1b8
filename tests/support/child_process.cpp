/*
 * Starts a program with fork and exec, ties its standard streams to pipes or /dev/null, and waits
 * for its end through a process descriptor that poll can watch with a limit. The constructor
 * leaves the parent one end of each pipe; waitForExit and kill both hand an ended process to
 * collect, which reaps it and sets ended_. That flag keeps later calls from signalling an id the
 * kernel may have given to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Leaves -1 behind, so a second call, or one for a pipe that was never opened, does nothing.
void closeIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

struct Pipe {
    int read = -1;
    int write = -1;
    void open() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
        read = ends[0];
        write = ends[1];
    }
};

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.command.empty()) throw std::runtime_error("no program to start");
    Pipe in;
    Pipe out;
    Pipe err;
    if (options.inputPipe) in.open();
    out.open();
    if (options.errorsPipe) err.open();
    int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    std::vector<char*> argv;
    for (const auto& word : options.command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // The environment is made before the fork: between fork and exec the
    // child of a process with threads may only call what is safe in a
    // signal handler.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& set : options.environment) replaced = replaced || set.first == name;
        if (!replaced) variables.emplace_back(text);
    }
    for (const auto& [name, value] : options.environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    // These pointers lead into the strings of `variables`, so they are taken only once that vector
    // has stopped growing.
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error(std::strerror(errno));
    if (pid_ == 0) {
        // The descriptors dup2 puts in place lose close-on-exec; all others close at exec.
        dup2(options.inputPipe ? in.read : nothing, STDIN_FILENO);
        dup2(out.write, STDOUT_FILENO);
        dup2(options.errorsPipe ? err.write : nothing, STDERR_FILENO);
        if (chdir(options.directory.c_str()) != 0) _exit(126);
        // An ignored signal stays ignored across exec, and runProgram makes the parent ignore
        // SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        // execvp takes no environment: it looks up PATH in environ, so a PATH set in the options
        // also decides which program is found.
        environ = envp.data();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    closeIfOpen(nothing);
    // While the parent held a write end, reading that stream would never reach its end.
    closeIfOpen(in.read);
    closeIfOpen(out.write);
    closeIfOpen(err.write);
    input_ = in.write;
    output_ = out.read;
    errors_ = err.read;
    // A process that has ended stays a zombie until it is collected, so the
    // descriptor can be had even if it ended at once.
    exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (exitWatch_ < 0) {
        // kill() makes system calls that can change errno, so the reason is saved first.
        int failure = errno;
        kill();
        throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(failure));
    }
}

ChildProcess::~ChildProcess() {
    if (!ended_) kill();
    closeIfOpen(exitWatch_);
    closeIfOpen(input_);
    closeIfOpen(output_);
    closeIfOpen(errors_);
}

void ChildProcess::closeInput() {
    closeIfOpen(input_);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    if (ended_) return true;
    auto deadline = Clock::now() + limit;
    for (;;) {
        // Rounded up, so a rest of 0.4 ms polls for 1 ms instead of giving up early. A deadline
        // already past becomes 0 below, as a negative timeout would make poll wait without limit.
        auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch{exitWatch_, POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(rest.count(), 0)));
        if (ready > 0) {
            collect();
            return true;
        }
        if (ready == 0 || errno != EINTR) return false;
    }
}

void ChildProcess::collect() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::kill() {
    // The id -1 would address every process the caller may signal.
    if (ended_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    collect();  // SIGKILL cannot be caught: the process ends at once
}

// The -1 is returned whatever collect has stored, which tells a timeout from a program that died
// of SIGKILL by itself (128 + 9 = 137).
int ChildProcess::finish(std::chrono::milliseconds limit) {
    if (waitForExit(limit)) return exitCode_;
    kill();
    return -1;
}

int ChildProcess::stop(std::chrono::milliseconds limit) {
    if (!ended_) ::kill(pid_, SIGTERM);
    return finish(limit);
}

}  // namespace testsupport
