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

#include "robot_tools/version.h"
#include "translator/lsp/session.h"

namespace {

using namespace pelorin::lsp;

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

const char kUsage[] =
    "usage: pelorin-lsp [--debounce-ms N] [--time-limit-ms N] [--memory-limit-mb N]\n"
    "       pelorin-lsp --version\n"
    "Speaks the Language Server Protocol on standard input and output.\n";

bool numberOption(int argc, char** argv, int& i, std::string_view name, long& value) {
    if (argv[i] != name || i + 1 >= argc) return false;
    char* end = nullptr;
    value = std::strtol(argv[++i], &end, 10);
    return end != nullptr && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long value = 0;
        if (arg == "--version") {
            std::printf("pelorin-lsp %s\n", robot_tools::version);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (numberOption(argc, argv, i, "--debounce-ms", value)) {
            options.debounceMs = static_cast<int>(value);
        } else if (numberOption(argc, argv, i, "--time-limit-ms", value)) {
            options.limits.timeLimitMs = static_cast<int>(value);
        } else if (numberOption(argc, argv, i, "--memory-limit-mb", value)) {
            options.limits.memoryLimitMb = static_cast<std::size_t>(value);
        } else {
            std::fprintf(stderr, "pelorin-lsp: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // A client that goes away mid-answer ends the server through the failed write.
    signal(SIGPIPE, SIG_IGN);

    Session session(options);
    char buffer[65536];
    while (!session.ended()) {
        int timeout = -1;
        if (const auto due = session.nextDue()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
            timeout = left < 0 ? 0 : static_cast<int>(left);
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, timeout);
        if (ready < 0 && errno != EINTR) return 1;
        if (ready > 0) {
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return 1;  // the client went away without exit
            if (!writeAll(
                    session.receive(std::string_view(buffer, static_cast<std::size_t>(got))))) {
                return 1;
            }
        }
        if (!session.ended() && !writeAll(session.tick())) return 1;
    }
    return session.exitCode();
}
