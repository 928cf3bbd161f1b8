#pragma once
// DOS file names do not depend on case; host names do. A file opened by its
// DOS name is the host file of exactly that spelling when there is one, else
// the one whose name differs only in case (with several, the first in byte
// order of their names). Each folder of the path is found the same way.

#include <string>
#include <string_view>

namespace platform {

// The host path of the file named `dosName`. A name that matches nothing is
// returned as it is, so that creating it creates that spelling.
std::string findDosName(std::string_view dosName);

}  // namespace platform
