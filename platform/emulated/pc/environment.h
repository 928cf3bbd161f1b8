#pragma once
// The host environment variables that configure the emulated PC and DOS, passed
// in as a map so that tests can set up a machine without touching the process.

#include <map>
#include <string>

namespace platform {

using Environment = std::map<std::string, std::string>;

// The variables of this process.
Environment processEnvironment();

}  // namespace platform
