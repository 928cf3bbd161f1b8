#include "link/ctrlsim/serial_transport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/host/serial/line_settings.h"
#include "platform/host/serial/serial_options.h"

namespace ctrlsim {
namespace {

platform::SerialOptions controllerLine() {
    platform::SerialOptions options;
    options.speed = 4800;
    options.parity = 'E';
    options.dataBits = 7;
    options.stopBits = 2;
    return options;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("ctrlsim: " + what + ": " + std::strerror(errno));
}

}  // namespace

Transport openPseudoTerminal() {
    Transport transport;
    transport.fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (transport.fd < 0) fail("cannot create a pseudo-terminal");
    if (grantpt(transport.fd) != 0 || unlockpt(transport.fd) != 0) fail("cannot unlock it");
    const char* slave = ptsname(transport.fd);
    if (slave == nullptr) fail("cannot name it");
    transport.name = slave;
    // Holding the slave open keeps the master readable while no varlink has
    // it open, and its settings (raw, no echo) in force between runs.
    transport.holdFd = open(slave, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (transport.holdFd < 0) fail("cannot open " + transport.name);
    if (!platform::applyLineSettings(transport.holdFd, controllerLine())) {
        fail("cannot set up " + transport.name);
    }
    fcntl(transport.fd, F_SETFL, fcntl(transport.fd, F_GETFL) | O_NONBLOCK);
    return transport;
}

Transport openSerialDevice(const std::string& path) {
    Transport transport;
    transport.name = path;
    transport.fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (transport.fd < 0) fail("cannot open " + path);
    if (!platform::applyLineSettings(transport.fd, controllerLine())) {
        fail("cannot set up " + path);
    }
    return transport;
}

void closeTransport(Transport& transport) {
    if (transport.fd >= 0) close(transport.fd);
    if (transport.holdFd >= 0) close(transport.holdFd);
    transport.fd = transport.holdFd = -1;
}

}  // namespace ctrlsim
