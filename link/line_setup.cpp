// Opening the serial line to the controller: modem registers, handshake lines,
// line settings and the greeting; and the port services the protocol uses.

#include <algorithm>

#include "link/controller_link.h"
#include "link/error_texts.h"
#include "platform/host/serial/modem_registers.h"

namespace varlink {
namespace {

constexpr std::string_view kLineSettings = "4800,E,7,2,CS2000,DS2000,CD2000";
constexpr int kOpenAttempts = 6;
constexpr int kStatusReadings = 3001;

struct PortRegisters {
    std::string_view name;
    std::uint16_t control;
    std::uint16_t status;
};
constexpr PortRegisters kPortTable[] = {
    {"COM1:", platform::modem::com1Control, platform::modem::com1Status},
    {"COM2:", platform::modem::com2Control, platform::modem::com2Status},
};

}  // namespace

void ControllerLink::initialise() {
    if (initialised) {
        status = status::notOpened;
        return;
    }
    closePort();
    ControllerLink fresh(*devices, *clock);
    *this = std::move(fresh);
    portName = "COM1:";
    initialised = true;
    status = status::success;
}

void ControllerLink::open() {
    const PortRegisters* registers = nullptr;
    for (const auto& entry : kPortTable) {
        if (entry.name == portName) registers = &entry;
    }
    if (registers == nullptr) {
        openFailure = portName + " is no serial port";
        status = status::notOpened;
        return;
    }
    modemControlPort = registers->control;
    modemStatusPort = registers->status;

    devices->writeIoPort(modemControlPort, platform::modem::dtr | platform::modem::rts);
    constexpr std::uint8_t kControllerReady = platform::modem::cts | platform::modem::dsr;
    bool ready = false;
    for (int i = 0; i < kStatusReadings && !ready; ++i) {
        ready = (devices->readIoPort(modemStatusPort) & kControllerReady) == kControllerReady;
    }
    if (!ready) {
        openFailure =
            devices->portFault(registers->control == platform::modem::com1Control ? 1 : 2);
        if (openFailure.empty()) {
            openFailure = portName.substr(0, 4) + ": the controller's CTS or DSR line is off";
        }
        status = status::notOpened;
        return;
    }

    status = status::success;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (greetController()) return;
    }
    status = status::notOpened;
}

// One attempt: open the port, send the greeting, and throw away whatever the
// controller answers within two seconds.
bool ControllerLink::greetController() {
    try {
        port = devices->open(portName + std::string(kLineSettings));
        send(std::string{ACK, ACK});
        SecondsTimer greeting(*clock);
        greeting.start(2);
        while (waitingCount() == 0 && !greeting.expired()) {
            port->waitForInput(greeting.untilNextReading());
        }
        discardInput();
        return true;
    } catch (const platform::SerialError& e) {
        openFailure = e.what();
        closePort();
        return false;
    }
}

void ControllerLink::closePort() {
    if (!port) return;
    port->close();
    port.reset();
}

void ControllerLink::send(std::string_view text) {
    if (!port) throw platform::SerialError(errors::badFileNumber);
    port->send(text);
}

int ControllerLink::waitingCount() {
    if (!port) throw platform::SerialError(errors::badFileNumber);
    return std::min(port->waitingCount(), 255);
}

std::string ControllerLink::readWaiting(int n) {
    if (!port) throw platform::SerialError(errors::badFileNumber);
    return port->readWaiting(n);
}

void ControllerLink::discardInput() {
    if (!port) throw platform::SerialError(errors::badFileNumber);
    port->discardPending();  // what a network serial server still holds is waiting input too
    for (int n = waitingCount(); n > 0; n = waitingCount()) readWaiting(n);
}

}  // namespace varlink
