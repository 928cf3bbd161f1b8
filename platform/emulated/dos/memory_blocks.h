#pragma once
// DOS memory blocks: a chain of memory control blocks in real-mode memory, one
// paragraph before each block ('M', or 'Z' for the last; owner PSP, 0 when
// free; size in paragraphs). Functions 48h, 49h and 4Ah work on it.

#include <cstdint>

#include "platform/emulated/pc/real_mode_memory.h"

namespace platform::dos {

struct MemoryArena {
    RealModeMemory* memory = nullptr;
    std::uint16_t firstBlock = 0;  // segment of the first control block
};

struct BlockResult {
    std::uint16_t error = 0;    // 0, or 7 (chain destroyed), 8 (not enough memory), 9
    std::uint16_t segment = 0;  // the block allocated
    std::uint16_t largest = 0;  // on error 8: the most that could be had
};

// One free block from `firstBlock` up to, not including, `endSegment`.
void initialiseArena(MemoryArena arena, std::uint16_t endSegment);

BlockResult allocateBlock(MemoryArena arena, std::uint16_t paragraphs, std::uint16_t owner);
BlockResult resizeBlock(MemoryArena arena, std::uint16_t segment, std::uint16_t paragraphs);
std::uint16_t freeBlock(MemoryArena arena, std::uint16_t segment);
void freeBlocksOwnedBy(MemoryArena arena, std::uint16_t owner);

// The largest free block (after joining neighbours), in paragraphs.
std::uint16_t largestFreeBlock(MemoryArena arena);
std::uint16_t blockParagraphs(const RealModeMemory& memory, std::uint16_t segment);
std::uint16_t blockOwner(const RealModeMemory& memory, std::uint16_t segment);
void setBlockOwner(RealModeMemory& memory, std::uint16_t segment, std::uint16_t owner);
// After the programs above the block at `segment` have ended: the chain up to
// that block is checked, and all memory after it becomes one free block up to
// `endSegment`, whatever those programs left there (a program may write over
// control blocks). False, with nothing changed, when the chain is broken at or
// before that block.
bool freeEverythingAfter(MemoryArena arena, std::uint16_t segment, std::uint16_t endSegment);
// Whether the byte at `linear` lies in a block of the chain that is free, and
// so belongs to no program.
bool inFreeBlock(MemoryArena arena, std::uint32_t linear);

}  // namespace platform::dos
