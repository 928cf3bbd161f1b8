#pragma once
// The simulator's end of the line: a serial device, or the master side of a
// pseudo-terminal whose slave side varlink opens as its COM1.

#include <string>

namespace ctrlsim {

struct Transport {
    int fd = -1;       // where the controller reads and writes
    int holdFd = -1;   // the pseudo-terminal's slave, held open (see openPseudoTerminal)
    std::string name;  // what varlink opens: the device, or the slave's path
};

// Throws std::runtime_error with a message for the user.
Transport openPseudoTerminal();
Transport openSerialDevice(const std::string& path);
void closeTransport(Transport& transport);

}  // namespace ctrlsim
