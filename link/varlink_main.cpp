// varlink: copies a block of robot variables from the controller on COM1:
// into rvars.dat, as rvars.par asks. Always ends with exit code 0.

#include "link/run_flow.h"
#include "platform/host/serial/serial_configuration.h"

int main() {
    auto serial = platform::hostSerialDevices(platform::serialConfigurationFromEnvironment());
    varlink::runVarlink(
        {*serial, platform::hostClock(), varlink::consoleScreen(), std::filesystem::path(".")});
    return 0;
}
