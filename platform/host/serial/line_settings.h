#pragma once
// Applies a port's line settings to a host terminal device.

#include "platform/host/serial/serial_options.h"

namespace platform {

// Raw mode (every byte passes as it is, CR, LF, DC1 and DC3 included; no
// echo), speed, parity, data and stop bits. Parity is generated but not
// checked, so a character with a parity error is received like any other.
// False when the device is not a terminal or refuses the settings.
bool applyLineSettings(int fd, const SerialOptions& options);

}  // namespace platform
