// The host backend of the serial service: POSIX termios for the line settings,
// the modem-line ioctls for the modem registers.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/serial/line_settings.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_options.h"
#include "platform/host/serial/serial_port.h"

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace platform {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

std::string devicePath(int com) {
    const char* name = com == 1 ? "DOS_COM1" : "DOS_COM2";
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
    return com == 1 ? "/dev/ttyS0" : "/dev/ttyS1";
}

// A device that cannot report its modem lines (a pseudo-terminal, a 3-wire
// cable) has them all off unless DOS_COMn_MODEM=on says they are wired on.
bool linesWiredOn(int com) {
    const char* value = std::getenv(com == 1 ? "DOS_COM1_MODEM" : "DOS_COM2_MODEM");
    return value != nullptr && std::strcmp(value, "on") == 0;
}

std::uint8_t modemLines(int fd, int com) {
    int bits = 0;
    if (fd < 0 || ioctl(fd, TIOCMGET, &bits) != 0) {
        return linesWiredOn(com) ? std::uint8_t(modem::cts | modem::dsr | modem::dcd) : 0;
    }
    std::uint8_t lines = 0;
    if (bits & TIOCM_CTS) lines |= modem::cts;
    if (bits & TIOCM_DSR) lines |= modem::dsr;
    if (bits & TIOCM_RNG) lines |= modem::ri;
    if (bits & TIOCM_CAR) lines |= modem::dcd;
    return lines;
}

void setOutputLines(int fd, std::uint8_t control) {
    if (fd < 0) return;
    int raise = 0;
    int drop = 0;
    ((control & modem::dtr) ? raise : drop) |= TIOCM_DTR;
    ((control & modem::rts) ? raise : drop) |= TIOCM_RTS;
    // Devices without modem lines refuse these; there is nothing to drive then.
    if (raise != 0) (void)ioctl(fd, TIOCMBIS, &raise);
    if (drop != 0) (void)ioctl(fd, TIOCMBIC, &drop);
}

// Modem-line changes raise no event on the descriptor, so a wait for a line
// looks again every few milliseconds, sleeping in poll in between.
void awaitLines(const SerialOptions& options, int fd) {
    struct Wanted {
        std::uint8_t bit;
        int timeoutMs;
    };
    const Wanted wanted[] = {{modem::cts, options.ctsTimeoutMs},
                             {modem::dsr, options.dsrTimeoutMs},
                             {modem::dcd, options.dcdTimeoutMs}};
    auto start = SteadyClock::now();
    for (;;) {
        std::uint8_t lines = modemLines(fd, options.com);
        auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        bool missing = false;
        for (const auto& line : wanted) {
            if (line.timeoutMs == 0 || (lines & line.bit)) continue;
            if (waited.count() >= line.timeoutMs) throw SerialError(serial_errors::deviceTimeout);
            missing = true;
        }
        if (!missing) return;
        poll(nullptr, 0, 10);
    }
}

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

class HostSerialPort final : public SerialPort {
  public:
    HostSerialPort(int fd, SerialOptions options)
        : fd_(fd), options_(options), counts_(readLineErrorCounts(fd)) {}
    ~HostSerialPort() override { close(); }

    void send(std::string_view bytes) override {
        requireOpen();
        bool waitsForLines =
            options_.ctsTimeoutMs != 0 || options_.dsrTimeoutMs != 0 || options_.dcdTimeoutMs != 0;
        for (char c : bytes) {
            if (waitsForLines) awaitLines(options_, fd_);
            writeOne(c);
        }
    }

    int waitingCount() override {
        requireOpen();
        pull();
        return static_cast<int>(std::min<std::size_t>(buffered(), 1u << 30));
    }

    std::string readWaiting(int n) override {
        requireOpen();
        if (buffered() < static_cast<std::size_t>(std::max(n, 0))) pull();
        if (pendingError_ != 0) {
            int error = pendingError_;
            pendingError_ = 0;
            throw SerialError(error);
        }
        std::size_t take =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), buffered());
        std::string out = received_.substr(readFrom_, take);
        readFrom_ += take;
        if (readFrom_ == received_.size()) {
            received_.clear();
            readFrom_ = 0;
        }
        return out;
    }

    void waitForInput(std::chrono::milliseconds limit) override {
        requireOpen();
        pull();
        if (buffered() > 0) return;
        auto deadline = SteadyClock::now() + limit;
        pollfd watch{fd_, POLLIN, 0};
        int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(limit.count(), 0)));
        if (ready > 0 && !(watch.revents & POLLIN)) {
            // A hung-up device reports itself at once and for ever; sleep out
            // the rest of the wait so that the caller's loop does not spin.
            auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                              SteadyClock::now());
            if (rest.count() > 0) poll(nullptr, 0, static_cast<int>(rest.count()));
        }
    }

    void close() override {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
    }

  private:
    void requireOpen() const {
        if (fd_ < 0) throw SerialError(serial_errors::deviceUnavailable);
    }

    std::size_t buffered() const { return received_.size() - readFrom_; }

    void writeOne(char c) {
        for (;;) {
            ssize_t written = ::write(fd_, &c, 1);
            if (written == 1) return;
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The transmit buffer is full: wait for room, as long as the
                // line would be waited for.
                pollfd watch{fd_, POLLOUT, 0};
                if (poll(&watch, 1, 2000) <= 0) throw SerialError(serial_errors::deviceTimeout);
                continue;
            }
            throw SerialError(serial_errors::deviceIoError);
        }
    }

    // Moves what the host has received into the port's receive buffer, up to
    // its size; the rest stays with the host until there is room.
    void pull() {
        char chunk[512];
        for (;;) {
            std::size_t room = static_cast<std::size_t>(options_.receiveBufferSize) - buffered();
            if (room == 0) break;
            std::size_t want = std::min(room, sizeof chunk);
            ssize_t got = ::read(fd_, chunk, want);
            if (got > 0) {
                received_.append(chunk, static_cast<std::size_t>(got));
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

    int fd_;
    SerialOptions options_;
    LineErrorCounts counts_;
    std::string received_;
    std::size_t readFrom_ = 0;
    int pendingError_ = 0;
    bool hungUp_ = false;
};

class HostSerialDevices final : public SerialDevices {
  public:
    ~HostSerialDevices() override {
        for (auto& access : modem_) {
            if (access.fd >= 0) ::close(access.fd);
        }
    }

    std::unique_ptr<SerialPort> open(std::string_view deviceText) override {
        SerialOptions options = parseSerialDeviceText(deviceText);
        int fd = ::open(devicePath(options.com).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) throw SerialError(serial_errors::deviceUnavailable);
        auto port = std::make_unique<HostSerialPort>(fd, options);
        if (!isatty(fd) || !applyLineSettings(fd, options)) {
            throw SerialError(serial_errors::deviceUnavailable);
        }
        setOutputLines(fd, modem::dtr | modem::rts);
        awaitLines(options, fd);
        tcflush(fd, TCIOFLUSH);  // a freshly opened port starts with empty buffers
        return port;
    }

    std::uint8_t readIoPort(std::uint16_t address) override {
        auto which = modem::registerAt(address);
        if (!which) return 0xFF;
        ModemAccess& access = accessFor(which->com);
        if (!which->isStatus) return access.control;
        std::uint8_t lines = modemLines(access.fd, which->com);
        std::uint8_t value = modem::statusRegister(lines, access.lastLines);
        access.lastLines = lines;
        return value;
    }

    void writeIoPort(std::uint16_t address, std::uint8_t value) override {
        auto which = modem::registerAt(address);
        if (!which || which->isStatus) return;
        ModemAccess& access = accessFor(which->com);
        access.control = value;
        setOutputLines(access.fd, value);
    }

  private:
    // The registers are reached through a descriptor of their own, held open so
    // that the output lines stay as written while the port is opened and closed.
    struct ModemAccess {
        std::string path;
        int fd = -1;
        std::uint8_t control = 0;
        std::uint8_t lastLines = 0;
    };

    ModemAccess& accessFor(int com) {
        ModemAccess& access = modem_[com - 1];
        std::string path = devicePath(com);
        if (access.fd >= 0 && access.path == path) return access;
        if (access.fd >= 0) ::close(access.fd);
        access.path = path;
        access.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (access.fd >= 0 && !isatty(access.fd)) {
            ::close(access.fd);
            access.fd = -1;
        }
        if (access.fd >= 0) setOutputLines(access.fd, access.control);
        return access;
    }

    ModemAccess modem_[2];
};

}  // namespace

SerialDevices& hostSerialDevices() {
    static HostSerialDevices devices;
    return devices;
}

}  // namespace platform
