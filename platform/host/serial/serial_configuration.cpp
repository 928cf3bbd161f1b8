/*
 * Turns environment variables into port settings, and a port's address text into either a device
 * path or a host and port number. The two steps are separate: reading the environment checks
 * nothing, so a bad address surfaces as a SerialError only when parsePortAddress is called for
 * that port. Rejections go through badAddress, which quotes the variable and its value in the
 * message.
 */
#include "platform/host/serial/serial_configuration.h"

#include <cstdlib>
#include <string_view>

#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

[[noreturn]] void badAddress(const PortConfiguration& port, std::string_view why) {
    throw SerialError(serial_errors::deviceUnavailable,
                      port.variable + "=\"" + port.address + "\": " + std::string(why));
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

PortAddress networkAddress(const PortConfiguration& port, PortAddress::Kind kind,
                           std::string_view rest) {
    std::string_view example =
        kind == PortAddress::Kind::rfc2217 ? "rfc2217://HOST:PORT" : "socket://HOST:PORT";
    // Splits at the last colon, so the colons inside [::1]:2217 stay with the host.
    auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) {
        badAddress(port, "no port number (expected " + std::string(example) + ")");
    }
    std::string_view host = rest.substr(0, colon);
    std::string_view number = rest.substr(colon + 1);
    // A numeric IPv6 address is written in brackets: [::1]:2217.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (host.empty()) badAddress(port, "no host name (expected " + std::string(example) + ")");
    // The digit and length tests come first, so atoi gets at most 99999 and never a sign or empty
    // text. "-1" fails on its sign, "65536" on the range.
    if (!allDigits(number) || number.size() > 5 || std::atoi(std::string(number).c_str()) < 1 ||
        std::atoi(std::string(number).c_str()) > 65535) {
        badAddress(port, "the port must be a number from 1 to 65535");
    }
    PortAddress address;
    address.kind = kind;
    address.host = host;
    address.port = number;
    return address;
}

}  // namespace

SerialConfiguration serialConfigurationFromEnvironment() {
    SerialConfiguration configuration;
    for (int com = 1; com <= 2; ++com) {
        PortConfiguration& port = configuration.com[com - 1];
        port.variable = "DOS_COM" + std::to_string(com);
        const char* address = std::getenv(port.variable.c_str());
        // Only an unset variable gets the default. One set to empty text stays empty, and
        // parsePortAddress rejects it.
        port.address = address != nullptr ? address : (com == 1 ? "/dev/ttyS0" : "/dev/ttyS1");
        const char* modem = std::getenv((port.variable + "_MODEM").c_str());
        port.linesWiredOn = modem != nullptr && std::string_view(modem) == "on";
    }
    return configuration;
}

PortAddress parsePortAddress(const PortConfiguration& port) {
    std::string_view text = port.address;
    if (text.empty()) badAddress(port, "empty address");
    constexpr std::string_view rfc2217 = "rfc2217://";
    constexpr std::string_view socket = "socket://";
    if (text.substr(0, rfc2217.size()) == rfc2217) {
        return networkAddress(port, PortAddress::Kind::rfc2217, text.substr(rfc2217.size()));
    }
    if (text.substr(0, socket.size()) == socket) {
        return networkAddress(port, PortAddress::Kind::socket, text.substr(socket.size()));
    }
    if (text.find("://") != std::string_view::npos) {
        badAddress(port, "unknown kind of address (expected a device, rfc2217:// or socket://)");
    }
    PortAddress address;
    // The kind keeps its default, device; whether the path exists is not checked here.
    address.path = text;
    return address;
}

}  // namespace platform
