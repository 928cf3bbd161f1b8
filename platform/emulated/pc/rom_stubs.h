#pragma once
// The ROM: the BIOS's identification bytes, and a routine behind every
// interrupt vector, so that a vector no service takes over still leads
// somewhere. Most trace the call as unserved (Pc::traceUnserved) and return;
// the hardware interrupts and the user timer hook (1Ch) and DOS idle (28h)
// just return; a divide error, an invalid instruction, ROM BASIC (18h) and a
// restart (19h) end the program with a message (EmulationFault), since on a
// PC the program could not go on.

#include "platform/emulated/pc/pc.h"

namespace platform {

void installRomRoutines(Pc& pc);

// The caller of an interrupt routine, from the frame that INT pushed.
FarAddress interruptCaller(const Pc& pc, const Registers& registers);

}  // namespace platform
