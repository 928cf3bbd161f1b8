#pragma once
// Programs started by the end-to-end tests: the built varlink and ctrlsim,
// and the network serial servers between them (ser2net, the project's own
// RFC 2217 peer). Every wait is bounded; every process is stopped by its id
// (tests/support/child_process.h).

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace varlink::testing {

using Clock = std::chrono::steady_clock;

// Reads a descriptor until end of input, `until` a deadline, or (with
// `oneLine`) the first line end.
inline std::string readFrom(int fd, Clock::time_point deadline, bool oneLine) {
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

using testsupport::ChildOptions;
using testsupport::ChildProcess;

// Starts a program in `directory`, its standard output and (when `errors`)
// its standard error on pipes; standard input is empty.
inline std::unique_ptr<ChildProcess> start(
    std::vector<std::string> command, const std::filesystem::path& directory,
    std::vector<std::pair<std::string, std::string>> environment = {}, bool errors = false) {
    ChildOptions options;
    options.command = std::move(command);
    options.directory = directory.string();
    options.environment = std::move(environment);
    options.errorsPipe = errors;
    return std::make_unique<ChildProcess>(options);
}

// Stops a process that may not have been started, or has been stopped already.
inline void stop(std::unique_ptr<ChildProcess>& process) {
    if (process) process->stop();
    process.reset();
}

// A TCP port on 127.0.0.1 that nothing listens on at the moment.
inline int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// True once a connection to 127.0.0.1:port is accepted, trying at most
// `attempts` times; between attempts it waits up to `pause` for `server` to
// end (then it will never listen). The connection is a session of the server:
// it is closed from this side and waited for until the server has closed it
// too, so that the server is free for the next client.
inline bool awaitConnectable(int port, ChildProcess& server, int attempts,
                             std::chrono::milliseconds pause) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            shutdown(fd, SHUT_WR);
            readFrom(fd, Clock::now() + std::chrono::seconds(2), false);
            close(fd);
            return true;
        }
        close(fd);
        if (server.waitForExit(pause)) return false;
    }
    return false;
}

}  // namespace varlink::testing
