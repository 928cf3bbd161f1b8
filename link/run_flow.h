#pragma once
// One varlink run: open the link, read rvars.par, fetch the values, write
// rvars.dat. Failures show one line on the screen; the run never fails itself.

#include <filesystem>
#include <string_view>

#include "platform/host/clock/clock.h"
#include "platform/host/serial/serial_port.h"

namespace varlink {

// The screen and keyboard as the run uses them.
class LinkScreen {
  public:
    virtual ~LinkScreen() = default;
    virtual void writeLine(std::string_view text) = 0;
    virtual void write(std::string_view text) = 0;
    virtual int readKey() = 0;  // -1 at end of input
    virtual void discardKeys() = 0;
    // A line for standard error: what the host says about a failure.
    virtual void writeDiagnostic(std::string_view text) = 0;
};

// The console of the host.
LinkScreen& consoleScreen();

struct RunServices {
    platform::SerialDevices& serial;
    platform::Clock& clock;
    LinkScreen& screen;
    std::filesystem::path directory;  // where rvars.par and rvars.dat are
};

void runVarlink(const RunServices& services);

}  // namespace varlink
