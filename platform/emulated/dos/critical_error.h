#pragma once
// Critical errors: DOS calls INT 24h through the vector table when a device
// fails, and does what the handler answers.

#include <cstdint>

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

enum class CriticalAction : std::uint8_t { ignore = 0, retry = 1, abort = 2, fail = 3 };

// Raises a critical error for a read from `drive` with the error code that the
// handler receives in DI. Abort ends the running program; ignore is not
// offered and counts as fail. A handler may instead return to the program
// straight away (returnToInt21Caller), which leaves this function by exception.
CriticalAction raiseCriticalError(Dos& dos, int drive, std::uint8_t errorCode);

}  // namespace platform::dos
