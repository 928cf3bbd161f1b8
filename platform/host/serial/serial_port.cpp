#include "platform/host/serial/serial_port.h"

namespace platform {

SerialError::SerialError(int dosError, const std::string& reason)
    : std::runtime_error(reason.empty() ? "serial device error " + std::to_string(dosError)
                                        : reason),
      number(dosError) {}

}  // namespace platform
