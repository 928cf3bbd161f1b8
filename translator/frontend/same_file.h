#pragma once
// Whether two DOS names lead to one and the same host file: the same name,
// another spelling of its path or of its case, or a link to it.

#include <string_view>

namespace pelorin {

// False for devices (CON, PRN) and for a name that leads to no file yet.
bool isSameFile(std::string_view sourceName, std::string_view otherName);

}  // namespace pelorin
