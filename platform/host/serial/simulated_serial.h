#pragma once
// A simulated serial line for tests: the far end of each port is scripted by
// the test, modem lines are plain settings, and every wait moves a simulated
// clock instead of sleeping, so protocol tests run instantly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/clock/clock.h"
#include "platform/host/serial/serial_port.h"

namespace platform {

// The far end of one port.
class SimulatedLine {
  public:
    // The far end's lines as the PC's modem status register shows them
    // (modem::cts | modem::dsr | modem::dcd for a fully wired peer).
    std::uint8_t lines = 0;

    // Called with the text of each send(), after it has been transmitted.
    std::function<void(std::string_view)> onReceive;

    // Everything the PC has transmitted on this line, in order.
    std::string transmitted;

    // Characters that reach the PC's receive buffer `delay` from now.
    void deliver(std::string bytes, std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    // The next read of the PC fails with this run-time error (57 line error, 69 lost characters).
    void failNextRead(int dosError) { readError_ = dosError; }
    // The next `count` opens fail with `dosError`.
    void failOpens(int count, int dosError) {
        openFailures_ = count;
        openError_ = dosError;
    }
    // The next send fails with `dosError` before transmitting anything.
    void failNextSend(int dosError) { sendError_ = dosError; }
    // The next waitingCount fails with `dosError`.
    void failNextWaitingCount(int dosError) { countError_ = dosError; }

    int opens() const { return opens_; }
    bool isOpen() const { return open_; }
    std::uint8_t modemControl() const { return control_; }

  private:
    friend class SimulatedSerialDevices;
    friend class SimulatedSerialPort;
    struct Arrival {
        std::chrono::sys_time<std::chrono::milliseconds> at;
        std::string bytes;
    };
    SimulatedClock* clock_ = nullptr;
    std::multimap<std::chrono::sys_time<std::chrono::milliseconds>, std::string> arrivals_;
    std::string received_;  // the PC's receive buffer
    int readError_ = 0;
    int sendError_ = 0;
    int countError_ = 0;
    int openFailures_ = 0;
    int openError_ = 0;
    int opens_ = 0;
    bool open_ = false;
    std::uint8_t control_ = 0;
};

class SimulatedSerialDevices final : public SerialDevices {
  public:
    explicit SimulatedSerialDevices(SimulatedClock& clock);

    SimulatedLine& line(int com) { return lines_[com - 1]; }

    std::unique_ptr<SerialPort> open(std::string_view deviceText) override;
    std::uint8_t readIoPort(std::uint16_t address) override;
    void writeIoPort(std::uint16_t address, std::uint8_t value) override;

    // Number of reads of each modem status register so far.
    int statusReads(int com) const { return statusReads_[com - 1]; }

  private:
    SimulatedClock& clock_;
    SimulatedLine lines_[2];
    std::uint8_t lastLines_[2] = {0, 0};
    int statusReads_[2] = {0, 0};
};

}  // namespace platform
