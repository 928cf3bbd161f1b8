#pragma once
// The PC's serial ports: the buffered device opened as "COM1:" or "COM2:" with
// an option text, and the modem control and status registers behind them.
//
// Failing operations throw SerialError carrying the run-time error number that
// a program's I/O on the device reports (24 time-out, 57 line error, 68
// unavailable ...): the numbers the link's error texts name, not DOS's.

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

struct SerialError : std::runtime_error {
    // `reason` says, for the user, what failed on the host.
    explicit SerialError(int runtimeError, const std::string& reason = {});
    int number;  // run-time error number
};

// Run-time error numbers raised by the serial service.
namespace serial_errors {
inline constexpr int deviceTimeout = 24;      // CTS, DSR or DCD stayed off
inline constexpr int deviceIoError = 57;      // framing, overrun or break on the line
inline constexpr int badFileName = 64;        // malformed device name or option text
inline constexpr int deviceUnavailable = 68;  // no such device, or it cannot be used
inline constexpr int bufferOverflow = 69;     // received characters were lost
}  // namespace serial_errors

// An open port. Received characters collect in the port's receive buffer until
// they are read.
class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Transmits the bytes as they are. Before each character waits for the
    // lines named by the CS/DS/CD options (error 24 when one stays off).
    virtual void send(std::string_view bytes) = 0;

    // Number of received characters that can be read at once.
    virtual int waitingCount() = 0;

    // Reads n waiting characters (n at most waitingCount()). A line error or a
    // lost character since the last read fails this read (57 or 69).
    virtual std::string readWaiting(int n) = 0;

    // Sleeps until a character is waiting or `limit` has passed, whichever is
    // first. The CPU is idle meanwhile.
    virtual void waitForInput(std::chrono::milliseconds limit) = 0;

    // Drops what the far side of the port holds for it and has not passed on
    // yet (a network serial server's buffer); a local device holds nothing
    // there. What has reached the receive buffer stays to be read.
    virtual void discardPending() {}

    // Closes the port; further calls do nothing.
    virtual void close() = 0;
};

// The serial hardware of the PC.
class SerialDevices {
  public:
    virtual ~SerialDevices() = default;

    // Opens "COM1:" or "COM2:" followed by an option text such as
    // "4800,E,7,2,CS2000,DS2000,CD2000".
    virtual std::unique_ptr<SerialPort> open(std::string_view deviceText) = 0;

    // The modem registers at 3F8h+4/3F8h+6 (COM1) and 2F8h+4/2F8h+6 (COM2).
    // Other addresses read as FFh and ignore writes.
    virtual std::uint8_t readIoPort(std::uint16_t address) = 0;
    virtual void writeIoPort(std::uint16_t address, std::uint8_t value) = 0;

    // Why port `com` leads nowhere (a bad address, a server out of reach), for
    // the user; empty when nothing is known against it.
    virtual std::string portFault(int com) {
        (void)com;
        return {};
    }
};

struct SerialConfiguration;

// The host's serial ports, where the configuration says they lead (see
// serial_configuration.h).
std::unique_ptr<SerialDevices> hostSerialDevices(const SerialConfiguration& configuration);

}  // namespace platform
