#include "platform/host/serial/serial_port.h"

namespace platform {

SerialError::SerialError(int dosError)
    : std::runtime_error("serial device error " + std::to_string(dosError)), number(dosError) {}

}  // namespace platform
