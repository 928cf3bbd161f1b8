#pragma once
// A text-mode attribute byte as the terminal's SGR sequence. Colour adapter:
// bits 0-2 foreground, bit 3 bright foreground, bits 4-6 background, bit 7
// blink. Monochrome adapter: 07h normal, 0Fh intense, 70h reverse, 01h
// underline, 00h invisible, with the same bright and blink bits.

#include <cstdint>
#include <string>

namespace platform::terminal {

std::string attributeSequence(std::uint8_t attribute, bool monochrome);

}  // namespace platform::terminal
