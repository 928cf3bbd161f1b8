#pragma once
// The device text of a serial port: "COM1:" or "COM2:" and the option text
// "speed,parity,data bits,stop bits" followed by CSn, DSn, CDn, RBn in any order.

#include <string_view>

namespace platform {

struct SerialOptions {
    int com = 1;  // 1 or 2
    int speed = 300;
    char parity = 'E';  // 'N', 'E', 'O', 'S' or 'M'
    int dataBits = 7;   // 5 to 8
    int stopBits = 1;   // 1 or 2
    // How long opening and each sent character wait for the controller's lines;
    // 0 means the line is not waited for.
    int ctsTimeoutMs = 1000;
    int dsrTimeoutMs = 1000;
    int dcdTimeoutMs = 0;
    int receiveBufferSize = 4096;
};

// Throws SerialError 64 for malformed text and 68 for a port other than COM1:
// and COM2:. Empty positional fields keep their defaults ("COM1:,N" is valid).
SerialOptions parseSerialDeviceText(std::string_view deviceText);

}  // namespace platform
