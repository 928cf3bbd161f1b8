#pragma once
// The BIOS services as interrupt routines: each reads and sets the registers as
// the PC's BIOS does. powerOn installs them in the vector table.

#include "platform/emulated/pc/pc.h"

namespace platform::bios {

void installBiosServices(Pc& pc);

void serveVideo(Pc& pc, Registers& registers);     // INT 10h
void serveKeyboard(Pc& pc, Registers& registers);  // INT 16h
void serveClock(Pc& pc, Registers& registers);     // INT 1Ah

}  // namespace platform::bios
