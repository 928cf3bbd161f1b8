/*
 * Runs a DOS program by starting a configured host command as a child process and waiting for it
 * to end. Before the terminal is handed over, two guards replace the handlers for Ctrl-C and for
 * the ending signals, and their destructors put the old ones back. Signal handlers can't be given
 * arguments of their own, so they share file-level variables with the guards and the spawn step. A
 * start that fails comes back as text, and a terminal once handed over is taken back either way.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/emulated/dos/child_starter.h"

namespace platform::dos {
namespace {

volatile sig_atomic_t interruptedDuringRun = 0;
volatile sig_atomic_t runningChild = 0;  // the runner's process while it runs

void noteInterrupt(int) {
    interruptedDuringRun = 1;
}

constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
// Indexed by signal number; the guard's constructor fills the entries that passOnAndEnd and the
// destructor read.
struct sigaction beforeRun[NSIG];

// SIGTERM, SIGHUP or SIGQUIT to toolmenu while the runner runs ends the runner
// too; then the signal does what it did before (restore the terminal and end).
void passOnAndEnd(int signal) {
    // A process number of 0 would make kill signal our whole process group.
    if (runningChild > 0) kill(static_cast<pid_t>(runningChild), signal);
    const struct sigaction& previous = beforeRun[signal];
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one takes hold when the handler
    // returns.
    raise(signal);
}

class EndingSignalsPassedOn {
  public:
    EndingSignalsPassedOn() {
        struct sigaction passOn {};
        passOn.sa_handler = passOnAndEnd;
        sigemptyset(&passOn.sa_mask);
        for (int signal : endingSignals) sigaction(signal, &passOn, &beforeRun[signal]);
    }
    ~EndingSignalsPassedOn() {
        for (int signal : endingSignals) sigaction(signal, &beforeRun[signal], nullptr);
        runningChild = 0;
    }
    EndingSignalsPassedOn(const EndingSignalsPassedOn&) = delete;
    EndingSignalsPassedOn& operator=(const EndingSignalsPassedOn&) = delete;
};

// While the runner has the terminal, Ctrl-C reaches it and us alike: we only
// note it, and it decides whether the run was broken off.
class InterruptWatch {
  public:
    InterruptWatch() {
        interruptedDuringRun = 0;
        struct sigaction watch {};
        // A handler, unlike SIG_IGN, isn't kept across exec, so the runner starts with Ctrl-C at
        // its default action.
        watch.sa_handler = noteInterrupt;
        sigemptyset(&watch.sa_mask);
        sigaction(SIGINT, &watch, &previous_);
    }
    ~InterruptWatch() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

  private:
    struct sigaction previous_ {};
};

// Starts the runner; on failure returns the reason. The child reports a
// failed exec through a pipe that closes on success.
std::string spawn(const std::string& runner, const std::vector<std::string>& arguments,
                  const std::filesystem::path& directory, pid_t& child) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string workingDirectory = directory.string();
    child = fork();
    if (child < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return std::strerror(error);
    }
    if (child == 0) {
        int error = 0;
        if (chdir(workingDirectory.c_str()) != 0)
            error = errno;
        else {
            execvp(runner.c_str(), argv.data());
            error = errno;
        }
        [[maybe_unused]] auto written = write(report[1], &error, sizeof error);
        // _exit leaves out the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    runningChild = child;
    // With our copy of the writing end open, the read below would never see the pipe close, and a
    // successful start would hang here.
    close(report[1]);
    int error = 0;
    ssize_t got;
    // Gives 0 bytes once exec has closed the pipe, or the child's errno value if chdir or exec
    // failed.
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof error) {
        waitpid(child, nullptr, 0);
        return "DOS_RUNNER \"" + runner + "\" cannot be run: " + std::strerror(error);
    }
    return {};
}

}  // namespace

HostChildStarter::HostChildStarter(std::optional<std::string> runner,
                                   std::function<void()> handOverTerminal,
                                   std::function<void()> takeBackTerminal)
    : runner_(std::move(runner)),
      handOverTerminal_(std::move(handOverTerminal)),
      takeBackTerminal_(std::move(takeBackTerminal)) {}

ChildRun HostChildStarter::run(const std::filesystem::path& program, const std::string& tail,
                               const std::filesystem::path& workingDirectory) {
    if (!runner_) return {false, "DOS_RUNNER is not set, so there is no way to run DOS programs"};
    InterruptWatch watch;
    EndingSignalsPassedOn passedOn;
    handOverTerminal_();
    pid_t child = -1;
    // The tail goes as one argument, spaces and all: "/a b" isn't split in two.
    std::string failure =
        spawn(*runner_, {*runner_, program.string(), tail}, workingDirectory, child);
    int status = 0;
    if (failure.empty()) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    takeBackTerminal_();
    // The second test catches a SIGINT that ended the runner without reaching us. After a failed
    // start status is still 0, which doesn't read as ended by a signal.
    bool brokenOff =
        interruptedDuringRun != 0 || (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    return {failure.empty() && brokenOff, failure};
}

}  // namespace platform::dos
