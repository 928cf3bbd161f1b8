#pragma once
// A program started by a test: its standard streams on pipes, its end waited
// for on the host (a process descriptor in poll), every wait bounded, and the
// process stopped by its id.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ChildOptions {
    // The program (a path, or a name looked up in PATH) and its arguments.
    std::vector<std::string> command;
    std::string directory = ".";
    // Set on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
    bool inputPipe = false;  // standard input from input(); else empty
    bool errorsPipe = true;  // standard error on errors(); else dropped
};

class ChildProcess {
  public:
    // Throws std::runtime_error when the process cannot be started; a
    // program that cannot be executed ends with exit code 127.
    explicit ChildProcess(const ChildOptions& options);
    // A process still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The parent's ends of the pipes, -1 when there is none (or it was closed).
    int input() const { return input_; }
    int output() const { return output_; }
    int errors() const { return errors_; }
    void closeInput();

    // Waits at most `limit` for the process to end; true once it has.
    bool waitForExit(std::chrono::milliseconds limit);
    bool running() const { return !ended_; }
    // How it ended: its exit code, or 128 + the signal that ended it.
    int exitCode() const { return exitCode_; }

    // Kills the process and collects it.
    void kill();
    // Waits at most `limit`, then kills: the exit code, or -1 when it had to
    // be killed.
    int finish(std::chrono::milliseconds limit);
    // Asks the process to end (SIGTERM), then finishes it within `limit`.
    int stop(std::chrono::milliseconds limit = std::chrono::seconds(5));

  private:
    void collect();

    pid_t pid_ = -1;
    int exitWatch_ = -1;  // readable once the process has ended
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace testsupport
