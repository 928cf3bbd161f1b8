// The serial service of the host: the PC's ports COM1 and COM2 over the kind
// of line the configuration names (serial_line.h), with the port's receive
// buffer, its waits for the controller's lines and the modem registers.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_configuration.h"
#include "platform/host/serial/serial_line.h"
#include "platform/host/serial/serial_options.h"
#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::uint8_t kAllLines = modem::cts | modem::dsr | modem::dcd;

// One of the PC's ports: where it leads, and its modem registers.
struct ComPort {
    std::string name;  // "COM1"
    PortConfiguration configuration;
    StreamConnector connect;
    std::unique_ptr<SerialLine> line;  // made at first use
    std::uint8_t control = 0;
    std::uint8_t lastLines = 0;
    std::string fault;  // why the line could not be used, the last time it failed

    // The line, made from the configured address the first time (its output
    // lines off until the control register is written); a bad address throws
    // SerialError 68 every time it is used.
    SerialLine& useLine() {
        if (!line) {
            PortAddress address = parsePortAddress(configuration);
            switch (address.kind) {
                case PortAddress::Kind::device:
                    line = makeDeviceLine(address.path);
                    break;
                case PortAddress::Kind::rfc2217:
                    line = makeRfc2217Line(address, connect);
                    break;
                case PortAddress::Kind::socket:
                    line = makeSocketLine(address, connect);
                    break;
            }
        }
        return *line;
    }

    std::uint8_t lines() {
        if (configuration.linesWiredOn) return kAllLines;
        try {
            return useLine().modemLines();
        } catch (const SerialError& e) {
            noteFault(e);
            return 0;  // a port that leads nowhere has no lines on
        }
    }

    void noteFault(const SerialError& e) {
        fault = e.what();
        if (fault.rfind(name + ":", 0) != 0) fault = name + ": " + fault;
    }
};

// Waits until the lines named by the CS/DS/CD options are on; each has its
// own limit. Between looks the line sleeps until its lines may have changed
// (a network server's notification, a device's short re-check), at most
// until the nearest limit.
void awaitLines(const SerialOptions& options, ComPort& com) {
    struct Wanted {
        std::uint8_t bit;
        int timeoutMs;
    };
    const Wanted wanted[] = {{modem::cts, options.ctsTimeoutMs},
                             {modem::dsr, options.dsrTimeoutMs},
                             {modem::dcd, options.dcdTimeoutMs}};
    auto start = SteadyClock::now();
    for (;;) {
        std::uint8_t lines = com.lines();
        auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        std::optional<std::chrono::milliseconds> nearestLimit;
        for (const auto& line : wanted) {
            if (line.timeoutMs == 0 || (lines & line.bit)) continue;
            std::chrono::milliseconds left{line.timeoutMs - waited.count()};
            if (left.count() <= 0) {
                throw SerialError(serial_errors::deviceTimeout,
                                  com.name + ": the controller's CTS, DSR or DCD line stays off");
            }
            if (!nearestLimit || left < *nearestLimit) nearestLimit = left;
        }
        if (!nearestLimit) return;
        com.useLine().waitForLineChange(*nearestLimit);
    }
}

class HostSerialPort final : public SerialPort {
  public:
    HostSerialPort(ComPort& com, SerialOptions options) : com_(&com), options_(options) {}
    ~HostSerialPort() override { close(); }

    void send(std::string_view bytes) override {
        requireOpen();
        bool waitsForLines =
            options_.ctsTimeoutMs != 0 || options_.dsrTimeoutMs != 0 || options_.dcdTimeoutMs != 0;
        if (!waitsForLines) {
            com_->line->write(bytes);
            return;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            awaitLines(options_, *com_);
            com_->line->write(bytes.substr(i, 1));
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
        if (pendingError_ != 0) throw SerialError(std::exchange(pendingError_, 0));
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
        com_->line->waitReadable(limit);
    }

    void discardPending() override {
        requireOpen();
        com_->line->discardPending();
    }

    void close() override {
        if (com_ == nullptr) return;
        com_->line->close();
        com_ = nullptr;
    }

  private:
    void requireOpen() const {
        if (com_ == nullptr) throw SerialError(serial_errors::deviceUnavailable);
    }

    std::size_t buffered() const { return received_.size() - readFrom_; }

    // Moves what the line has received into the port's receive buffer, up to
    // its size; the rest stays with the line until there is room.
    void pull() {
        std::size_t room = static_cast<std::size_t>(options_.receiveBufferSize) - buffered();
        if (room > 0) com_->line->read(received_, room);
        int error = com_->line->takeLineError();
        if (error != 0 && (pendingError_ == 0 || error == serial_errors::deviceIoError)) {
            pendingError_ = error;
        }
    }

    ComPort* com_;
    SerialOptions options_;
    std::string received_;
    std::size_t readFrom_ = 0;
    int pendingError_ = 0;
};

class HostSerialDevices final : public SerialDevices {
  public:
    HostSerialDevices(const SerialConfiguration& configuration, const StreamConnector& connect) {
        for (int i = 0; i < 2; ++i) {
            ports_[i].name = "COM" + std::to_string(i + 1);
            ports_[i].configuration = configuration.com[i];
            ports_[i].connect = connect;
        }
    }

    std::unique_ptr<SerialPort> open(std::string_view deviceText) override {
        SerialOptions options = parseSerialDeviceText(deviceText);
        ComPort& com = ports_[options.com - 1];
        try {
            SerialLine& line = com.useLine();
            line.open(options);
            auto port = std::make_unique<HostSerialPort>(com, options);
            awaitLines(options, com);
            return port;
        } catch (const SerialError& e) {
            if (com.line) com.line->close();
            com.noteFault(e);
            throw SerialError(e.number, com.fault);
        }
    }

    std::uint8_t readIoPort(std::uint16_t address) override {
        auto which = modem::registerAt(address);
        if (!which) return 0xFF;
        ComPort& com = ports_[which->com - 1];
        if (!which->isStatus) return com.control;
        std::uint8_t lines = com.lines();
        std::uint8_t value = modem::statusRegister(lines, com.lastLines);
        com.lastLines = lines;
        return value;
    }

    void writeIoPort(std::uint16_t address, std::uint8_t value) override {
        auto which = modem::registerAt(address);
        if (!which || which->isStatus) return;
        ComPort& com = ports_[which->com - 1];
        com.control = value;
        try {
            com.useLine().setOutputLines(value);
        } catch (const SerialError& e) {
            com.noteFault(e);  // a port that leads nowhere has no lines to drive
        }
    }

    std::string portFault(int com) override { return ports_[com - 1].fault; }

  private:
    ComPort ports_[2];
};

}  // namespace

std::unique_ptr<SerialDevices> hostSerialDevices(const SerialConfiguration& configuration,
                                                 StreamConnector connect) {
    return std::make_unique<HostSerialDevices>(configuration, connect);
}

std::unique_ptr<SerialDevices> hostSerialDevices(const SerialConfiguration& configuration) {
    return hostSerialDevices(configuration, connectTcp);
}

}  // namespace platform
