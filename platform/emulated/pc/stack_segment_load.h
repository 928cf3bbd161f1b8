#pragma once
// The x86 loads SS with MOV SS, r/m and POP SS, and takes no interrupt before
// the instruction after either has run, so that a program can set SS and then
// SP without an interrupt frame landing on a half-set stack. The processor
// stops for the host only where a translated block begins, and such a load
// always ends a block: this tells from the bytes before a block whether they
// end with one.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Whether the last instruction of `code`, which ends where `code` ends, may
// be MOV SS, r/m or POP SS (with any prefixes). It never misses one; it may
// take the tail of a longer instruction for one, which only delays an
// interrupt by a block.
bool mayEndWithStackSegmentLoad(std::span<const std::uint8_t> code);

// The longest x86 instruction, so the most bytes worth looking back over.
inline constexpr std::size_t longestInstruction = 15;

}  // namespace platform
