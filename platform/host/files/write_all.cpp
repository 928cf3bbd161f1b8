/*
 * Writes a whole buffer by repeating write() on what is left, and sleeps in poll() while a
 * non-blocking descriptor is full.
 */
#include "platform/host/files/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int writeAll(int fd, std::string_view bytes, int waitMs) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written == 0) return ENOSPC;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        pollfd room{fd, POLLOUT, 0};
        const int ready = poll(&room, 1, waitMs);
        if (ready == 0) return ETIMEDOUT;
        // An interrupted poll() goes back to write(); if the descriptor is still full, the next
        // wait gets the full `waitMs` again.
        if (ready < 0 && errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace platform
