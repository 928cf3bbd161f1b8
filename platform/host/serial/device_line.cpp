// A serial device of the host: POSIX termios for the line settings, the
// modem-line ioctls for the modem lines.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/host/files/write_all.h"
#include "platform/host/serial/line_settings.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_line.h"
#include "platform/host/serial/serial_port.h"

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace platform {
namespace {

// The driver's error counters, where the host keeps them (real serial devices
// on Linux); other devices never report line errors.
struct LineErrorCounts {
    bool known = false;
    long lineErrors = 0;  // framing, overrun, break
    long lost = 0;        // characters dropped for want of buffer space
};

LineErrorCounts readLineErrorCounts(int fd) {
    LineErrorCounts counts;
#if defined(__linux__) && defined(TIOCGICOUNT)
    serial_icounter_struct icount{};
    if (ioctl(fd, TIOCGICOUNT, &icount) == 0) {
        counts.known = true;
        counts.lineErrors = long(icount.frame) + long(icount.overrun) + long(icount.brk);
        counts.lost = icount.buf_overrun;
    }
#else
    (void)fd;
#endif
    return counts;
}

int openDevice(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class DeviceLine final : public SerialLine {
  public:
    explicit DeviceLine(std::string path) : path_(std::move(path)) {}
    ~DeviceLine() override {
        close();
        if (modemFd_ >= 0) ::close(modemFd_);
    }

    std::uint8_t modemLines() override {
        int bits = 0;
        int fd = fd_ >= 0 ? fd_ : modemAccess();
        if (fd < 0 || ioctl(fd, TIOCMGET, &bits) != 0) return 0;
        std::uint8_t lines = 0;
        if (bits & TIOCM_CTS) lines |= modem::cts;
        if (bits & TIOCM_DSR) lines |= modem::dsr;
        if (bits & TIOCM_RNG) lines |= modem::ri;
        if (bits & TIOCM_CAR) lines |= modem::dcd;
        return lines;
    }

    void setOutputLines(std::uint8_t control) override {
        control_ = control;
        drive(modemAccess());
        drive(fd_);
    }

    void open(const SerialOptions& options) override {
        close();
        fd_ = openDevice(path_);
        if (fd_ < 0) {
            throw SerialError(serial_errors::deviceUnavailable,
                              path_ + ": " + std::strerror(errno));
        }
        if (!isatty(fd_) || !applyLineSettings(fd_, options)) {
            close();
            throw SerialError(serial_errors::deviceUnavailable,
                              path_ + ": not a serial device, or it refuses the line settings");
        }
        drive(fd_);
        tcflush(fd_, TCIOFLUSH);  // a freshly opened port starts with empty buffers
        counts_ = readLineErrorCounts(fd_);
        pendingError_ = 0;
        hungUp_ = false;
    }

    void close() override {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
    }

    void write(std::string_view bytes) override {
        // A full transmit buffer is waited for as long as the line would be.
        if (int error = writeAll(fd_, bytes, 2000))
            throw SerialError(error == ETIMEDOUT ? serial_errors::deviceTimeout
                                                 : serial_errors::deviceIoError);
    }

    void read(std::string& into, std::size_t room) override {
        char chunk[512];
        while (room > 0) {
            std::size_t want = std::min(room, sizeof chunk);
            ssize_t got = ::read(fd_, chunk, want);
            if (got > 0) {
                into.append(chunk, static_cast<std::size_t>(got));
                room -= static_cast<std::size_t>(got);
                if (static_cast<std::size_t>(got) == want) continue;
                break;  // the host had no more
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && !hungUp_) {
                hungUp_ = true;
                pendingError_ = serial_errors::deviceIoError;
            }
            break;
        }
        if (!counts_.known) return;  // the device keeps no counts (a pseudo-terminal)
        LineErrorCounts now = readLineErrorCounts(fd_);
        if (now.known) {
            if (now.lineErrors != counts_.lineErrors) {
                pendingError_ = serial_errors::deviceIoError;
            } else if (now.lost != counts_.lost && pendingError_ == 0) {
                pendingError_ = serial_errors::bufferOverflow;
            }
            counts_ = now;
        }
    }

    int takeLineError() override { return std::exchange(pendingError_, 0); }

    void waitReadable(std::chrono::milliseconds limit) override {
        auto deadline = std::chrono::steady_clock::now() + limit;
        pollfd watch{fd_, POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(limit.count(), 0)));
        if (ready > 0 && !(watch.revents & POLLIN)) {
            // A hung-up device reports itself at once and for ever; sleep out
            // the rest of the wait so that the caller's loop does not spin.
            auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (rest.count() > 0) poll(nullptr, 0, static_cast<int>(rest.count()));
        }
    }

  private:
    // The modem lines are reached through a descriptor of their own, held open
    // so that the output lines stay as written while the port is opened and closed.
    int modemAccess() {
        if (modemFd_ >= 0 || modemTried_) return modemFd_;
        modemTried_ = true;
        modemFd_ = openDevice(path_);
        if (modemFd_ >= 0 && !isatty(modemFd_)) {
            ::close(modemFd_);
            modemFd_ = -1;
        }
        drive(modemFd_);
        return modemFd_;
    }

    void drive(int fd) const {
        if (fd < 0) return;
        int raise = 0;
        int drop = 0;
        ((control_ & modem::dtr) ? raise : drop) |= TIOCM_DTR;
        ((control_ & modem::rts) ? raise : drop) |= TIOCM_RTS;
        // Devices without modem lines refuse these; there is nothing to drive then.
        if (raise != 0) (void)ioctl(fd, TIOCMBIS, &raise);
        if (drop != 0) (void)ioctl(fd, TIOCMBIC, &drop);
    }

    std::string path_;
    int fd_ = -1;
    int modemFd_ = -1;
    bool modemTried_ = false;
    std::uint8_t control_ = 0;
    LineErrorCounts counts_;
    int pendingError_ = 0;
    bool hungUp_ = false;
};

}  // namespace

std::unique_ptr<SerialLine> makeDeviceLine(std::string path) {
    return std::make_unique<DeviceLine>(std::move(path));
}

}  // namespace platform
