// varlink: copies a block of robot variables from the controller on COM1:
// into rvars.dat, as rvars.par asks. Always ends with exit code 0.

#include "link/run_flow.h"

int main() {
    varlink::runVarlink({platform::hostSerialDevices(), platform::hostClock(),
                         varlink::consoleScreen(), std::filesystem::path(".")});
    return 0;
}
