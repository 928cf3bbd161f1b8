#pragma once
// Programs started by the end-to-end tests: the built varlink and ctrlsim,
// and the network serial servers between them (ser2net, the project's own
// RFC 2217 peer). Every wait is bounded; every process is stopped by its id.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// Starts a program with its standard output on a pipe (`output`), its
// standard error on another (`errors`, or dropped when null); standard input
// is empty.
inline pid_t start(const std::vector<std::string>& command, const std::filesystem::path& directory,
                   const std::vector<std::pair<std::string, std::string>>& environment, int& output,
                   int* errors = nullptr) {
    int pipeEnds[2];
    int errorEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return -1;
    if (errors != nullptr && pipe(errorEnds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(pipeEnds[1], 1);
        dup2(errors != nullptr ? errorEnds[1] : nothing, 2);
        close(pipeEnds[0]);
        if (errors != nullptr) close(errorEnds[0]);
        if (chdir(directory.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output = pipeEnds[0];
    if (errors != nullptr) {
        close(errorEnds[1]);
        *errors = errorEnds[0];
    }
    return pid;
}

// Waits for a process for at most `limit`, then kills it; its exit status,
// or -1 if it had to be killed.
inline int finish(pid_t pid, std::chrono::milliseconds limit) {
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

inline void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    finish(pid, std::chrono::seconds(5));
    pid = -1;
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

// True once something listens on 127.0.0.1:port (as the host's socket table
// shows it: connecting would start a session of the server).
inline bool awaitListener(int port, std::chrono::milliseconds limit) {
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X 00000000:0000 0A", port);
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        while (std::getline(table, line)) {
            if (line.find(wanted) != std::string::npos) return true;
        }
        poll(nullptr, 0, 20);
    }
    return false;
}

}  // namespace varlink::testing
