/*
 * Joins the emulated PC to the host terminal: rendered screen changes go out, and bytes read
 * become key codes in a queue. readKey, peekKey, waitForKey and poll all take their input through
 * collectInput, which sleeps in poll() on standard input and on a pipe that the signal handlers
 * write to. Raw mode is entered in the constructor and after a hand-over, and is undone by
 * restoreModes or, on a fatal signal, by restoreAndDie.
 */
#include "platform/host/terminal/host_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/host/files/write_all.h"

namespace platform::terminal {
namespace {

// Signal handlers may only touch these.
int wakeUp[2] = {-1, -1};
// Set by noteSignal and taken by collectInput, which turns it into a key outside the handler.
// Several signals before that make one key.
volatile sig_atomic_t interruptPending = 0;
termios savedForSignals{};
// Set only after savedForSignals is filled, as restoreAndDie tests it before using that copy.
volatile sig_atomic_t modesSavedForSignals = 0;

constexpr char resetAttributesAndShowCursor[] = "\x1b[0m\x1b[?25h";

void noteSignal(int signal) {
    if (signal == SIGINT) interruptPending = 1;
    // The write may change errno while the interrupted code is about to read it.
    int saved = errno;
    char byte = 1;
    // The pipe does not block: when it is full the byte is lost, but the bytes already there wake
    // the poll anyway.
    [[maybe_unused]] auto written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

void restoreAndDie(int signal) {
    if (modesSavedForSignals) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedForSignals);
        [[maybe_unused]] auto written = ::write(STDOUT_FILENO, resetAttributesAndShowCursor,
                                                sizeof resetAttributesAndShowCursor - 1);
    }
    // The signal is blocked while its handler runs, so the raised one strikes on return, and the
    // process ends by that signal as its parent expects.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void installSignalHandlers() {
    // Without a pipe both ends stay -1, and collectInput then watches standard input alone.
    if (wakeUp[0] < 0 && pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
    struct sigaction note {};
    note.sa_handler = noteSignal;
    sigemptyset(&note.sa_mask);
    sigaction(SIGINT, &note, nullptr);
    sigaction(SIGWINCH, &note, nullptr);
    struct sigaction die {};
    die.sa_handler = restoreAndDie;
    sigemptyset(&die.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &die, nullptr);
}

TerminalSize terminalSize() {
    winsize size{};
    // An unknown or zero size falls back to the 80 x 25 defaults of TerminalSize.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return {};
    return {size.ws_col, size.ws_row};
}

void drainWakeUps() {
    char bytes[64];
    while (wakeUp[0] >= 0 && ::read(wakeUp[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

HostTerminal::HostTerminal(Pc& pc) : pc_(pc) {
    isTerminal_ = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (isTerminal_) {
        savedForSignals = saved_;
        modesSavedForSignals = 1;
    }
    installSignalHandlers();
    // The callback holds `this`, so the destructor must replace it before the object goes.
    pc_.bell = [this] { write("\a"); };
    enterRawMode();
}

HostTerminal::~HostTerminal() {
    if (!left_) leave();
    pc_.bell = [] {};
}

void HostTerminal::enterRawMode() {
    if (!isTerminal_ || raw_) return;
    termios raw = saved_;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // With ISIG off, Ctrl-C is no longer a signal but byte 03h, which the decoder turns into a
    // key.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    raw_ = true;
}

void HostTerminal::restoreModes() {
    write(resetAttributesAndShowCursor);
    if (isTerminal_ && raw_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    raw_ = false;
}

void HostTerminal::write(std::string_view bytes) {
    // A failure means the terminal has gone; nothing more can be shown.
    [[maybe_unused]] int error = writeAll(STDOUT_FILENO, bytes);
}

void HostTerminal::flush() {
    write(renderer_.render(pc_, terminalSize()));
}

namespace {

// The poll timeout that ends at `deadline`: -1 for ever, rounded up so that a
// wait does not end just before it and spin.
int timeoutUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    if (deadline == steady_clock::time_point::max()) return -1;
    auto now = steady_clock::now();
    if (deadline <= now) return 0;
    auto left = ceil<milliseconds>(deadline - now).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60'000));
}

}  // namespace

void HostTerminal::collectInput(Clock::time_point deadline) {
    while (true) {
        if (interruptPending) {
            interruptPending = 0;
            keys_.push_back(ctrlBreakKey);
        }
        // Keys already queued are served before anything more is read.
        if (!keys_.empty() || inputEnded_) return;
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeUp[0], POLLIN, 0}};
        int timeout = timeoutUntil(deadline);
        int ready = ::poll(watched, wakeUp[0] >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            inputEnded_ = true;
            return;
        }
        // Stays 0 when poll was given only one entry. After a wake-up the loop starts again, so
        // that an interrupt becomes a key.
        if (watched[1].revents != 0) {
            drainWakeUps();
            flush();  // the size may have changed
            continue;
        }
        if (watched[0].revents == 0) return;  // nothing came before the deadline
        char bytes[256];
        ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            inputEnded_ = true;
            return;
        }
        for (KeyCode key : decoder_.decode({bytes, static_cast<std::size_t>(got)}))
            keys_.push_back(key);
        // A mere look ends after one read. A real wait goes on if the bytes gave no key, such as
        // half a UTF-8 character.
        if (timeout == 0) return;
    }
}

KeyCode HostTerminal::readKey() {
    flush();
    collectInput(Clock::time_point::max());
    if (keys_.empty()) return ctrlBreakKey;  // input has ended
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<KeyCode> HostTerminal::peekKey() {
    // The earliest time point has always passed, so the timeout is 0.
    collectInput(Clock::time_point::min());
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

bool HostTerminal::waitForKey(Clock::time_point deadline) {
    flush();
    collectInput(deadline);
    // Input that has ended brings no key: the wait still lasts, so that a
    // program polling for one does not spin.
    if (keys_.empty() && inputEnded_ && deadline != Clock::time_point::max())
        std::this_thread::sleep_until(deadline);
    return !keys_.empty();
}

void HostTerminal::poll() {
    collectInput(Clock::time_point::min());
    flush();
}

void HostTerminal::handOver() {
    // The last changes must go out before the modes change, since the renderer's output is meant
    // for raw mode.
    flush();
    restoreModes();
}

void HostTerminal::takeBack() {
    enterRawMode();
    // The other program may have drawn anything, so the cells remembered as sent no longer count.
    renderer_.invalidate();
    flush();
}

void HostTerminal::leave() {
    // Keeps the destructor from leaving a second time.
    left_ = true;
    flush();
    restoreModes();
    write("\r\n");
}

}  // namespace platform::terminal
