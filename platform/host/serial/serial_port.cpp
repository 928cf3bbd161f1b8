/*
 * Builds the error's message from the reason, or from the number when no reason is given.
 */
#include "platform/host/serial/serial_port.h"

namespace platform {

SerialError::SerialError(int runtimeError, const std::string& reason)
    : std::runtime_error(reason.empty() ? "serial device error " + std::to_string(runtimeError)
                                        : reason),
      number(runtimeError) {}

}  // namespace platform
