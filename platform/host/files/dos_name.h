#pragma once
// DOS file names do not depend on case; host names do. A file opened by its
// DOS name is the host file of exactly that spelling when there is one, else
// the one whose name differs only in case (with several, the first in byte
// order of their names). Each folder of the path is found the same way.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path of the file named `dosName`. A name that matches nothing is
// returned as it is, so that creating it creates that spelling.
std::string findDosName(std::string_view dosName);

// The first entry of `folder` (in byte order) named `name` in some case: the
// one step of that search, for callers that walk a path themselves.
std::optional<std::string> entryInAnyCase(const std::string& folder, std::string_view name);

}  // namespace platform
