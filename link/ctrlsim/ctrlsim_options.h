#pragma once
// The simulator's command line.

#include <istream>
#include <string>
#include <vector>

#include "link/ctrlsim/controller_model.h"

namespace ctrlsim {

struct SimulatorOptions {
    ControllerConfig controller;
    std::string device;  // empty: a pseudo-terminal of its own
    int baud = 4800;     // the line rate the output is paced at
    bool paced = true;
    bool once = false;  // end after the first completed transfer
    bool trace = false;
};

// Throws std::invalid_argument with a message for the user.
SimulatorOptions parseOptions(const std::vector<std::string>& arguments);

// The values of a table file: numbers separated by blanks, commas or line
// ends; "#" starts a comment that runs to the end of the line.
std::vector<float> readTable(std::istream& in);

// Value k of a generated table: (k + 1) / 4, negative for odd k.
std::vector<float> generatedTable(int size);

extern const char* const kUsage;

}  // namespace ctrlsim
