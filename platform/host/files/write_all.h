#pragma once
// The one way the programs write bytes to a descriptor: every byte, going on
// after a partial write and after a signal that interrupts the write.

#include <string_view>

namespace platform {

// Writes all of `bytes` to `fd`: 0 when done, else the errno of the failure
// (ENOSPC for a write that took nothing). When a non-blocking descriptor is
// full, room is waited for, at most `waitMs` milliseconds each time (-1: as
// long as it takes); ETIMEDOUT when that wait runs out.
int writeAll(int fd, std::string_view bytes, int waitMs = -1);

}  // namespace platform
