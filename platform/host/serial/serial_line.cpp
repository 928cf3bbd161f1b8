#include "platform/host/serial/serial_line.h"

#include <poll.h>

#include <algorithm>

namespace platform {

// A device's modem lines change without an event the host could wait on:
// look again after a short sleep, never longer than what is left of the wait.
void SerialLine::waitForLineChange(std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kRecheck{10};
    auto sleep = std::clamp(limit, std::chrono::milliseconds{0}, kRecheck);
    poll(nullptr, 0, static_cast<int>(sleep.count()));
}

}  // namespace platform
