#pragma once
// Where the PC's serial ports lead on the host, read once at start-up:
//
//   DOS_COM1, DOS_COM2         the port's address (default /dev/ttyS0, /dev/ttyS1):
//     /dev/ttyUSB0             a serial device of the host
//     rfc2217://HOST:PORT      a network serial server with the Telnet COM-port option
//     socket://HOST:PORT       a network serial server passing raw bytes over TCP
//   DOS_COM1_MODEM=on, ...     the controller's lines read as on, whatever the
//                              port reports (a pseudo-terminal, a 3-wire cable)

#include <string>

namespace platform {

struct PortAddress {
    enum class Kind { device, rfc2217, socket };
    Kind kind = Kind::device;
    std::string path;  // device
    std::string host;  // network kinds
    std::string port;  // network kinds: decimal digits
};

struct PortConfiguration {
    std::string variable;  // "DOS_COM1": what a message about the address names
    std::string address;   // as given
    bool linesWiredOn = false;
};

struct SerialConfiguration {
    PortConfiguration com[2];  // COM1, COM2
};

// Reads the variables above.
SerialConfiguration serialConfigurationFromEnvironment();

// The address of the port. Throws SerialError 68 with a message that names
// the variable when the address is empty or malformed.
PortAddress parsePortAddress(const PortConfiguration& port);

}  // namespace platform
