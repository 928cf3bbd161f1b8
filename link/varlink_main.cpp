// varlink: copies a block of robot variables from the controller on COM1:
// into rvars.dat, as rvars.par asks. Always ends with exit code 0.

#include <iostream>
#include <string_view>

#include "link/run_flow.h"
#include "platform/host/serial/serial_configuration.h"
#include "robot_tools/version.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "varlink " << robot_tools::version << std::endl;
        return std::cout ? 0 : 1;
    }
    auto serial = platform::hostSerialDevices(platform::serialConfigurationFromEnvironment());
    varlink::runVarlink(
        {*serial, platform::hostClock(), varlink::consoleScreen(), std::filesystem::path(".")});
    return 0;
}
