#pragma once
// What one kind of port (a host device, a network serial server) gives the
// serial service: bytes both ways, the far end's modem lines and the PC's
// output lines. The serial service adds the receive buffer, the waits for
// CTS, DSR and DCD, and the modem registers on top (host_serial.cpp).
//
// A line is made once per port for the whole run; open() and close() follow
// the port being opened and closed, the modem lines work either way.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/serial/byte_stream.h"
#include "platform/host/serial/serial_configuration.h"
#include "platform/host/serial/serial_options.h"
#include "platform/host/serial/serial_port.h"

namespace platform {

class SerialLine {
  public:
    virtual ~SerialLine() = default;

    // The far end's lines (modem::cts, dsr, ri, dcd) as far as this kind of
    // line knows them.
    virtual std::uint8_t modemLines() = 0;
    // Drives DTR and RTS (modem::dtr, modem::rts).
    virtual void setOutputLines(std::uint8_t control) = 0;

    // Sets the line up for a port opened with these options, with nothing
    // received yet. Throws SerialError (68 with the host's reason).
    virtual void open(const SerialOptions& options) = 0;
    virtual void close() = 0;

    // Transmits the bytes. Throws SerialError.
    virtual void write(std::string_view bytes) = 0;
    // Appends to `into` what has arrived, at most `room` bytes, without waiting.
    virtual void read(std::string& into, std::size_t room) = 0;
    // The failure seen on the line since the last call: 0, 57 (framing,
    // overrun, break, a device gone) or 69 (characters lost).
    virtual int takeLineError() = 0;
    // Sleeps until something has arrived or `limit` has passed.
    virtual void waitReadable(std::chrono::milliseconds limit) = 0;
    // Sleeps until the far end's lines may have changed, at most `limit`. A
    // host device raises no event for its modem lines: by default the wait
    // is a short sleep, after which the caller looks again.
    virtual void waitForLineChange(std::chrono::milliseconds limit);
    // Drops what the far side holds and has not passed on (SerialPort::discardPending).
    virtual void discardPending() {}
};

// One kind each (device_line.cpp, rfc2217_line.cpp, socket_line.cpp). The
// network kinds reach their server through `connect`.
std::unique_ptr<SerialLine> makeDeviceLine(std::string path);
std::unique_ptr<SerialLine> makeRfc2217Line(PortAddress address,
                                            StreamConnector connect = connectTcp);
std::unique_ptr<SerialLine> makeSocketLine(PortAddress address,
                                           StreamConnector connect = connectTcp);

// The serial service (serial_port.h) with its network lines reaching their
// servers through `connect`.
std::unique_ptr<SerialDevices> hostSerialDevices(const SerialConfiguration& configuration,
                                                 StreamConnector connect);

}  // namespace platform
