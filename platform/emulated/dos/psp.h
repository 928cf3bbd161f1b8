#pragma once
// The program segment prefix: the 256 bytes that DOS puts before every program.

#include <cstdint>
#include <string>

#include "platform/emulated/pc/real_mode_memory.h"

namespace platform::dos::psp {

inline constexpr std::uint16_t memoryTop = 0x02;
inline constexpr std::uint16_t terminateAddress = 0x0A;
inline constexpr std::uint16_t ctrlBreakAddress = 0x0E;
inline constexpr std::uint16_t criticalErrorAddress = 0x12;
inline constexpr std::uint16_t parent = 0x16;
inline constexpr std::uint16_t handleTable = 0x18;
inline constexpr std::uint16_t environment = 0x2C;
inline constexpr std::uint16_t handleCount = 0x32;
inline constexpr std::uint16_t handlePointer = 0x34;
inline constexpr std::uint16_t dosCall = 0x50;
inline constexpr std::uint16_t firstFcb = 0x5C;
inline constexpr std::uint16_t secondFcb = 0x6C;
inline constexpr std::uint16_t tailLength = 0x80;
inline constexpr std::uint16_t tailText = 0x81;
inline constexpr std::uint16_t paragraphs = 0x10;

struct Fields {
    std::uint16_t memoryTop = 0;
    std::uint16_t parent = 0;
    std::uint16_t environment = 0;
    FarAddress terminate;
    FarAddress ctrlBreak;
    FarAddress criticalError;
};

// A fresh prefix at `segment` with an empty command tail and blank FCBs.
void build(RealModeMemory& memory, std::uint16_t segment, const Fields& fields);

// The command tail as it stands: the characters that the length byte at 80h
// counts, at most the 127 the prefix has room for.
std::string commandTail(const RealModeMemory& memory, std::uint16_t segment);

inline FarAddress field(std::uint16_t segment, std::uint16_t offset) {
    return {segment, offset};
}

}  // namespace platform::dos::psp
