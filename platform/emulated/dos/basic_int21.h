#pragma once
// The first DOS services of the processor's programs, until the full INT 21h
// dispatcher replaces them: INT 20h, and INT 21h functions 01h, 02h, 06h,
// 07h, 08h, 09h, 0Ah, 0Bh, 25h, 30h, 35h and 4Ch. Any other function is
// traced as unserved and fails with error 1 (invalid function).

#include "platform/emulated/dos/dos.h"

namespace platform::dos {

void installBasicInt21(Dos& dos);

}  // namespace platform::dos
