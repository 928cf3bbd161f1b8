// TCP connections to network serial servers: non-blocking sockets, every wait
// in poll with a bound.

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/host/serial/byte_stream.h"

namespace platform {
namespace {

// How long a send waits for room before the connection counts as gone.
constexpr std::chrono::milliseconds kSendLimit{2000};
// How long closing waits for the server to close its side.
constexpr std::chrono::milliseconds kClosingLimit{500};

// Waits up to `limit` for `events` on the socket, as poll answers. A signal
// that interrupts the wait does not end it: it goes on for the rest of the limit.
int pollFor(int fd, short events, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        pollfd watch{fd, events, 0};
        int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(rest.count(), 0)));
        if (ready >= 0 || errno != EINTR) return ready;
    }
}

class TcpStream final : public ByteStream {
  public:
    explicit TcpStream(int fd) : fd_(fd) {}
    ~TcpStream() override {
        // Closing with unread answers would reset the connection, and the
        // server could lose the last characters sent to it: end the sending
        // side and take in what comes until the server closes too.
        if (!gone_ && shutdown(fd_, SHUT_WR) == 0) {
            auto deadline = std::chrono::steady_clock::now() + kClosingLimit;
            char chunk[4096];
            for (;;) {
                auto rest = std::chrono::ceil<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (rest.count() <= 0 || pollFor(fd_, POLLIN, rest) <= 0) break;
                ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
            }
        }
        ::close(fd_);
    }

    bool send(std::string_view bytes) override {
        if (gone_) return false;
        while (!bytes.empty()) {
            ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (pollFor(fd_, POLLOUT, kSendLimit) > 0) continue;
            }
            gone_ = true;
            return false;
        }
        return true;
    }

    bool receive(std::string& into) override {
        if (gone_) return false;
        char chunk[4096];
        for (;;) {
            ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got > 0) {
                into.append(chunk, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            gone_ = true;  // closed by the server, or reset
            return false;
        }
    }

    void waitReadable(std::chrono::milliseconds limit) override {
        int ms = static_cast<int>(std::max<long long>(limit.count(), 0));
        if (gone_) {
            poll(nullptr, 0, ms);
            return;
        }
        pollfd watch{fd_, POLLIN, 0};
        poll(&watch, 1, ms);
    }

  private:
    int fd_;
    bool gone_ = false;
};

// One address: a non-blocking connect, waited for in poll.
int connectOne(const addrinfo& address, std::chrono::milliseconds limit, int& failure) {
    int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                    address.ai_protocol);
    if (fd < 0) {
        failure = errno;
        return -1;
    }
    int done = connect(fd, address.ai_addr, address.ai_addrlen);
    if (done != 0 && errno == EINPROGRESS) {
        // A signal during the wait leaves the connection under way.
        int ready = pollFor(fd, POLLOUT, limit);
        int error = 0;
        socklen_t size = sizeof error;
        if (ready == 0) {
            error = ETIMEDOUT;
        } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
            error = errno;
        }
        done = error == 0 ? 0 : -1;
        errno = error;
    }
    if (done != 0) {
        failure = errno;
        ::close(fd);
        return -1;
    }
    // The protocol sends a character and waits for its answer: no batching.
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

std::unique_ptr<ByteStream> connectTcp(const std::string& host, const std::string& port,
                                       std::chrono::milliseconds limit, std::string& reason) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (int failed = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        reason = "cannot resolve " + host + ": " + gai_strerror(failed);
        return nullptr;
    }
    int failure = ECONNREFUSED;
    int fd = -1;
    for (addrinfo* address = found; address != nullptr && fd < 0; address = address->ai_next) {
        fd = connectOne(*address, limit, failure);
    }
    freeaddrinfo(found);
    if (fd < 0) {
        reason = "cannot connect to " + host + " port " + port + ": " + std::strerror(failure);
        return nullptr;
    }
    return std::make_unique<TcpStream>(fd);
}

}  // namespace platform
