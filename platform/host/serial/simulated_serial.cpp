/*
 * Plays both serial ports in memory on a simulated clock. A test scripts a SimulatedLine; open()
 * hands out a port that works on that same line, so bytes, injected errors and the open flag are
 * shared between them. Arrivals wait in a map keyed by their due time, and the port moves them
 * into the receive buffer whenever it counts, reads or waits.
 */
#include "platform/host/serial/simulated_serial.h"

#include <algorithm>
#include <utility>

#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_options.h"

namespace platform {
namespace {

// The simulated lines never change by themselves during a wait, so a line
// that is off now stays off until its time-out has passed.
void awaitLines(const SerialOptions& options, SimulatedLine& line, SimulatedClock& clock) {
    // Stays 0 while no awaited line is off. Otherwise the shortest limit wins: CTS off at 2000 and
    // DCD off at 500 fail after 500 ms.
    int timeout = 0;
    auto consider = [&](std::uint8_t bit, int ms) {
        if (ms == 0 || (line.lines & bit)) return;
        timeout = timeout == 0 ? ms : std::min(timeout, ms);
    };
    consider(modem::cts, options.ctsTimeoutMs);
    consider(modem::dsr, options.dsrTimeoutMs);
    consider(modem::dcd, options.dcdTimeoutMs);
    if (timeout == 0) return;
    clock.advance(std::chrono::milliseconds(timeout));
    throw SerialError(serial_errors::deviceTimeout);
}

}  // namespace

class SimulatedSerialPort final : public SerialPort {
  public:
    SimulatedSerialPort(SimulatedLine& line, SimulatedClock& clock, SerialOptions options)
        : line_(line), clock_(clock), options_(options) {}
    ~SimulatedSerialPort() override { close(); }

    void send(std::string_view bytes) override {
        requireOpen();
        // The exchange clears the error as it takes it, so one injected failure hits one send.
        if (int error = std::exchange(line_.sendError_, 0)) throw SerialError(error);
        for (char c : bytes) {
            awaitLines(options_, line_, clock_);
            line_.transmitted.push_back(c);
        }
        // Runs once per send with the whole text, and is skipped if a time-out threw. A reply
        // delivered here without delay is due at once.
        if (line_.onReceive) line_.onReceive(bytes);
    }

    int waitingCount() override {
        requireOpen();
        if (int error = std::exchange(line_.countError_, 0)) throw SerialError(error);
        collectArrivals();
        return static_cast<int>(line_.received_.size());
    }

    std::string readWaiting(int n) override {
        requireOpen();
        // Collecting comes before the error check so that an overflow found now fails this very
        // read. The bytes stay buffered for the next one.
        collectArrivals();
        if (int error = std::exchange(line_.readError_, 0)) throw SerialError(error);
        std::size_t take =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), line_.received_.size());
        std::string out = line_.received_.substr(0, take);
        line_.received_.erase(0, take);
        return out;
    }

    void waitForInput(std::chrono::milliseconds limit) override {
        requireOpen();
        collectArrivals();
        if (!line_.received_.empty()) return;
        // Ends at the limit or the first arrival, whichever is earlier. With an arrival due in 700
        // ms, a 300 ms limit stops at 300 and a following 3000 ms limit stops at 700.
        auto until = clock_.instant() + limit;
        if (!line_.arrivals_.empty() && line_.arrivals_.begin()->first < until) {
            until = line_.arrivals_.begin()->first;
        }
        if (until > clock_.instant()) clock_.advance(until - clock_.instant());
        collectArrivals();
    }

    void close() override {
        // Keeps the destructor of an already closed port from marking the line closed after a
        // newer port has opened it.
        if (!open_) return;
        open_ = false;
        line_.open_ = false;
    }

  private:
    void requireOpen() const {
        if (!open_) throw SerialError(serial_errors::deviceUnavailable);
    }

    void collectArrivals() {
        auto& arrivals = line_.arrivals_;
        while (!arrivals.empty() && arrivals.begin()->first <= clock_.instant()) {
            line_.received_ += arrivals.begin()->second;
            arrivals.erase(arrivals.begin());
        }
        auto capacity = static_cast<std::size_t>(options_.receiveBufferSize);
        if (line_.received_.size() > capacity) {
            // The newest characters are cut: with RB4, "abcdef" leaves "abcd" and error 69. An
            // error already pending is not replaced.
            line_.received_.resize(capacity);
            if (line_.readError_ == 0) line_.readError_ = serial_errors::bufferOverflow;
        }
    }

    // Held by reference, so the line and the clock must outlive the port.
    SimulatedLine& line_;
    SimulatedClock& clock_;
    SerialOptions options_;
    bool open_ = true;
};

void SimulatedLine::deliver(std::string bytes, std::chrono::milliseconds delay) {
    arrivals_.emplace(clock_->instant() + delay, std::move(bytes));
}

SimulatedSerialDevices::SimulatedSerialDevices(SimulatedClock& clock) : clock_(clock) {
    // deliver() reads the time through this pointer, which is null until set here.
    for (auto& line : lines_) line.clock_ = &clock;
}

std::unique_ptr<SerialPort> SimulatedSerialDevices::open(std::string_view deviceText) {
    SerialOptions options = parseSerialDeviceText(deviceText);
    SimulatedLine& target = line(options.com);
    // Counts failed attempts too, once the device text has parsed.
    ++target.opens_;
    if (target.openFailures_ > 0) {
        --target.openFailures_;
        throw SerialError(target.openError_);
    }
    if (target.open_) throw SerialError(serial_errors::deviceUnavailable);
    // Runs before the line is marked open, so a time-out leaves it closed and free for another
    // try.
    awaitLines(options, target, clock_);
    target.open_ = true;
    target.received_.clear();
    return std::make_unique<SimulatedSerialPort>(target, clock_, options);
}

std::uint8_t SimulatedSerialDevices::readIoPort(std::uint16_t address) {
    auto which = modem::registerAt(address);
    if (!which) return 0xFF;
    int index = which->com - 1;
    if (!which->isStatus) return lines_[index].control_;
    ++statusReads_[index];
    std::uint8_t lines = lines_[index].lines;
    // Takes the lines of the previous status read as well, so lastLines_ may be updated only
    // afterwards. Reading the status therefore changes state.
    std::uint8_t value = modem::statusRegister(lines, lastLines_[index]);
    lastLines_[index] = lines;
    return value;
}

void SimulatedSerialDevices::writeIoPort(std::uint16_t address, std::uint8_t value) {
    auto which = modem::registerAt(address);
    if (!which || which->isStatus) return;
    lines_[which->com - 1].control_ = value;
}

}  // namespace platform
