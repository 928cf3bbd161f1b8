// pelorin-lsp: the language server of the robot language, on standard input
// and output, translating with pelorin's own translator.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/files/write_all.h"
#include "robot_tools/version.h"
#include "translator/lsp/session.h"

namespace {

using namespace pelorin::lsp;

// False means that the client can no longer be reached, and main then ends with code 1.
bool sendToClient(std::string_view bytes) {
    return platform::writeAll(STDOUT_FILENO, bytes) == 0;
}

const char kUsage[] =
    "usage: pelorin-lsp [--debounce-ms N] [--time-limit-ms N] [--memory-limit-mb N]\n"
    "       pelorin-lsp --version\n"
    "Speaks the Language Server Protocol on standard input and output.\n";

// Both bounds are inclusive.
struct NumberOption {
    std::string_view name;
    long least, most;
};

// The upper bounds of the two time options fit an int, so the casts in main lose nothing.
constexpr NumberOption kDebounce{"--debounce-ms", 0, 3'600'000};
constexpr NumberOption kTimeLimit{"--time-limit-ms", 1, 3'600'000};
constexpr NumberOption kMemoryLimit{"--memory-limit-mb", 0, 1'048'576};

// Writes to standard error only, since standard output belongs to the protocol.
[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "pelorin-lsp: %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

// The value after option `option` (at argv[i], which it names), within its range.
long numberOption(int argc, char** argv, int& i, const NumberOption& option) {
    const std::string name(option.name);
    const std::string range = " needs a whole number from " + std::to_string(option.least) +
                              " to " + std::to_string(option.most);
    if (i + 1 >= argc) refuse(name + range);
    // Advances the caller's index, so the loop in main does not take the value for another option.
    const char* text = argv[++i];
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "abc" stops at its first character and "10x" leaves a rest; both are refused, just like a
    // number outside the range.
    if (end == text || *end != '\0' || errno == ERANGE || value < option.least ||
        value > option.most) {
        refuse(name + range + ", not " + text);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    // Options take effect from left to right: a repeated one overrides the earlier value, and
    // --version or --help ends the program before anything after it is looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("pelorin-lsp %s\n", robot_tools::version);
            // Output is buffered, so a failed write may show only at the flush; the exit code
            // reports it.
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == kDebounce.name) {
            options.debounceMs = static_cast<int>(numberOption(argc, argv, i, kDebounce));
        } else if (arg == kTimeLimit.name) {
            options.limits.timeLimitMs = static_cast<int>(numberOption(argc, argv, i, kTimeLimit));
        } else if (arg == kMemoryLimit.name) {
            options.limits.memoryLimitMb =
                static_cast<std::size_t>(numberOption(argc, argv, i, kMemoryLimit));
        } else {
            refuse("unknown option " + std::string(arg));
        }
    }
    // A client that goes away mid-answer ends the server through the failed write.
    signal(SIGPIPE, SIG_IGN);

    Session session(options);
    char buffer[65536];
    while (!session.ended()) {
        // Without pending work poll waits for input indefinitely; otherwise it wakes when the
        // session's next work is due.
        int timeout = -1;
        if (const auto due = session.nextDue()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
            // An overdue time must become 0, because a negative timeout would make poll wait
            // without end.
            timeout = left < 0 ? 0 : static_cast<int>(left);
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, timeout);
        // An interrupted poll is no error: it goes on to tick, and the loop then computes the
        // timeout afresh.
        if (ready < 0 && errno != EINTR) return 1;
        if (ready > 0) {
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return 1;  // the client went away without exit
            if (!sendToClient(
                    session.receive(std::string_view(buffer, static_cast<std::size_t>(got))))) {
                return 1;
            }
        }
        // Runs after input as well as after a timeout, so steady typing cannot hold up work that
        // is due. The message just received may have ended the session, hence the test.
        if (!session.ended() && !sendToClient(session.tick())) return 1;
    }
    return session.exitCode();
}
