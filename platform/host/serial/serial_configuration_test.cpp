/*
 * Checks the environment reader and the address parser independently. The first test sets real
 * variables in its own process, while the second builds PortConfiguration values by hand and needs
 * no environment.
 */
#include "platform/host/serial/serial_configuration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

TEST(SerialConfiguration, ReadFromTheEnvironmentOnce) {
    setenv("DOS_COM1", "rfc2217://gateway:2217", 1);
    setenv("DOS_COM1_MODEM", "on", 1);
    unsetenv("DOS_COM2");
    setenv("DOS_COM2_MODEM", "yes", 1);  // only "on" means on
    SerialConfiguration configuration = serialConfigurationFromEnvironment();
    // Clearing the variables before the checks shows that the configuration holds its own copies,
    // and keeps the settings from leaking into later tests.
    unsetenv("DOS_COM1");
    unsetenv("DOS_COM1_MODEM");
    unsetenv("DOS_COM2_MODEM");
    EXPECT_EQ(configuration.com[0].variable, "DOS_COM1");
    EXPECT_EQ(configuration.com[0].address, "rfc2217://gateway:2217");
    EXPECT_TRUE(configuration.com[0].linesWiredOn);
    EXPECT_EQ(configuration.com[1].address, "/dev/ttyS1");
    EXPECT_FALSE(configuration.com[1].linesWiredOn);
}

TEST(SerialConfiguration, AddressKinds) {
    using Kind = PortAddress::Kind;
    struct Case {
        const char* text;
        Kind kind;
        const char* pathOrHost;
        const char* port;
    } cases[] = {
        {"/dev/ttyUSB0", Kind::device, "/dev/ttyUSB0", ""},
        {"ttyS0", Kind::device, "ttyS0", ""},
        {"rfc2217://plc-gw.local:2217", Kind::rfc2217, "plc-gw.local", "2217"},
        {"rfc2217://[::1]:4001", Kind::rfc2217, "::1", "4001"},
        {"socket://10.0.0.7:65535", Kind::socket, "10.0.0.7", "65535"},
    };
    for (const auto& c : cases) {
        PortAddress address = parsePortAddress({"DOS_COM1", c.text, false});
        EXPECT_EQ(address.kind, c.kind) << c.text;
        // A device fills only the path and a network address only the host, so the kind picks
        // which one to compare.
        EXPECT_EQ(c.kind == Kind::device ? address.path : address.host, c.pathOrHost) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
    // One text per way to fail: empty, no colon, below and above the port range, a sign, no
    // digits, and an unknown scheme.
    for (const char* bad : {"", "socket://host", "socket://host:0", "socket://host:65536",
                            "rfc2217://host:-1", "rfc2217://host:", "ftp://host:21"}) {
        EXPECT_THROW(parsePortAddress({"DOS_COM2", bad, false}), SerialError) << bad;
    }
}

}  // namespace
}  // namespace platform
