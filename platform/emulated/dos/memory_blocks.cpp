/*
 * Manages DOS memory as a chain of control blocks stored in the emulated memory itself, where a
 * running program can read and overwrite them. walk reads the chain into copies and gives up if a
 * mark is wrong; most operations choose a block in that snapshot and store their change with
 * writeBlock. Freeing one block only clears its owner, and neighbouring free blocks are merged at
 * the next allocation, resize or query for the largest block. Segments passed in and out name the
 * first paragraph after a control block.
 */
#include "platform/emulated/dos/memory_blocks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t middleMark = 'M';
constexpr std::uint8_t lastMark = 'Z';

// A copy of one control block; changes reach memory only through writeBlock. The size leaves out
// the control block's own paragraph, so the next one is at at + size + 1.
struct ControlBlock {
    std::uint16_t at;  // segment of the control block itself
    std::uint8_t mark;
    std::uint16_t owner;
    std::uint16_t size;
};

ControlBlock readBlock(const RealModeMemory& memory, std::uint16_t at) {
    return ControlBlock{at, memory.readByte({at, 0}), memory.readWord({at, 1}),
                        memory.readWord({at, 3})};
}

void writeBlock(RealModeMemory& memory, const ControlBlock& block) {
    memory.writeByte({block.at, 0}, block.mark);
    memory.writeWord({block.at, 1}, block.owner);
    memory.writeWord({block.at, 3}, block.size);
}

// The whole chain, or nothing when a control block has been overwritten.
std::optional<std::vector<ControlBlock>> walk(MemoryArena arena) {
    std::vector<ControlBlock> chain;
    std::uint32_t at = arena.firstBlock;
    while (true) {
        // The position is kept in 32 bits so that a corrupt size is caught, not wrapped: a middle
        // block at 0xFFF0 of size 0x20 leads to 0x10011, which ends the walk with nothing.
        if (at > 0xFFFF || chain.size() > 0x10000) return std::nullopt;
        ControlBlock block = readBlock(*arena.memory, static_cast<std::uint16_t>(at));
        if (block.mark != middleMark && block.mark != lastMark) return std::nullopt;
        chain.push_back(block);
        if (block.mark == lastMark) return chain;
        at += std::uint32_t{block.size} + 1;
    }
}

// Joins free blocks with the free blocks that follow them, as DOS does lazily.
std::optional<std::vector<ControlBlock>> joinFreeBlocks(MemoryArena arena) {
    auto chain = walk(arena);
    // Nothing is written until the whole chain has been read, so a broken chain is left as it was.
    if (!chain) return chain;
    std::vector<ControlBlock> joined;
    for (const ControlBlock& block : *chain) {
        if (!joined.empty() && joined.back().owner == 0 && block.owner == 0) {
            ControlBlock& previous = joined.back();
            // The extra 1 is the absorbed control block, which becomes usable: free blocks of 0x10
            // and 0x20 give 0x31. Taking over the mark keeps the chain's end when the absorbed
            // block was the last. A run of free blocks collapses into its first.
            previous.size = static_cast<std::uint16_t>(previous.size + block.size + 1);
            previous.mark = block.mark;
            writeBlock(*arena.memory, previous);
        } else {
            joined.push_back(block);
        }
    }
    return joined;
}

// Cuts `block` to `paragraphs`, the rest becoming a free block of its own.
void split(RealModeMemory& memory, ControlBlock block, std::uint16_t paragraphs) {
    // The rest needs one paragraph for its control block: 0x11 cut to 0x10 leaves a free block of
    // size 0. It inherits the mark, so a cut last block passes on the end of the chain. The block
    // itself is written back in either case, and callers rely on that to store a changed owner or
    // size.
    if (block.size > paragraphs) {
        ControlBlock rest{static_cast<std::uint16_t>(block.at + 1 + paragraphs), block.mark, 0,
                          static_cast<std::uint16_t>(block.size - paragraphs - 1)};
        writeBlock(memory, rest);
        block.mark = middleMark;
        block.size = paragraphs;
    }
    writeBlock(memory, block);
}

}  // namespace

// From 0x0700 to 0xA000 the size is 0x98FF, one paragraph going to the control block. The end must
// lie above the first block.
void initialiseArena(MemoryArena arena, std::uint16_t endSegment) {
    writeBlock(*arena.memory,
               ControlBlock{arena.firstBlock, lastMark, 0,
                            static_cast<std::uint16_t>(endSegment - arena.firstBlock - 1)});
}

// First fit from the bottom of the arena. The owner must not be 0, which would leave the block
// free. On failure the whole chain has been looked at, so the largest size reported is exact.
BlockResult allocateBlock(MemoryArena arena, std::uint16_t paragraphs, std::uint16_t owner) {
    auto chain = joinFreeBlocks(arena);
    if (!chain) return {kDosArenaTrashed, 0, 0};
    std::uint16_t largest = 0;
    for (ControlBlock block : *chain) {
        if (block.owner != 0) continue;
        largest = std::max(largest, block.size);
        if (block.size < paragraphs) continue;
        block.owner = owner;
        split(*arena.memory, block, paragraphs);
        return {0, static_cast<std::uint16_t>(block.at + 1), 0};
    }
    return {kDosInsufficientMemory, 0, largest};
}

// A block never moves, so it can grow only into the free block right after it; joining first makes
// that one block hold all the free room there.
BlockResult resizeBlock(MemoryArena arena, std::uint16_t segment, std::uint16_t paragraphs) {
    auto chain = joinFreeBlocks(arena);
    if (!chain) return {kDosArenaTrashed, 0, 0};
    for (std::size_t i = 0; i < chain->size(); ++i) {
        ControlBlock block = (*chain)[i];
        if (block.at + 1 != segment) continue;
        if (block.owner == 0) return {kDosInvalidBlock, 0, 0};
        std::uint32_t room = block.size;
        bool nextFree = i + 1 < chain->size() && (*chain)[i + 1].owner == 0;
        if (nextFree) room += std::uint32_t{(*chain)[i + 1].size} + 1;
        if (paragraphs > room) return {kDosInsufficientMemory, 0, static_cast<std::uint16_t>(room)};
        // The whole neighbour is taken and split hands back the surplus: 0xE8 with 0x100 free
        // behind it becomes 0x1E9, and a request for 0x150 leaves 0x98 free.
        if (nextFree && paragraphs > block.size) {
            block.size = static_cast<std::uint16_t>(room);
            block.mark = (*chain)[i + 1].mark;
        }
        split(*arena.memory, block, paragraphs);
        return {0, segment, 0};
    }
    return {kDosInvalidBlock, 0, 0};
}

// The segment must be the first of a block; one inside a block gives kDosInvalidBlock. Freeing a
// block that is already free succeeds.
std::uint16_t freeBlock(MemoryArena arena, std::uint16_t segment) {
    auto chain = walk(arena);
    if (!chain) return kDosArenaTrashed;
    for (ControlBlock block : *chain) {
        if (block.at + 1 != segment) continue;
        block.owner = 0;
        writeBlock(*arena.memory, block);
        return 0;
    }
    return kDosInvalidBlock;
}

void freeBlocksOwnedBy(MemoryArena arena, std::uint16_t owner) {
    auto chain = walk(arena);
    if (!chain) return;
    for (ControlBlock block : *chain) {
        if (block.owner != owner) continue;
        block.owner = 0;
        writeBlock(*arena.memory, block);
    }
}

bool freeEverythingAfter(MemoryArena arena, std::uint16_t segment, std::uint16_t endSegment) {
    // Reads the chain step by step, because walk would reject all of it for damage above the block
    // sought.
    std::uint32_t at = arena.firstBlock;
    while (at < endSegment) {
        ControlBlock block = readBlock(*arena.memory, static_cast<std::uint16_t>(at));
        if (block.mark != middleMark && block.mark != lastMark) return false;
        std::uint32_t next = at + 1 + block.size;
        if (next > endSegment) return false;
        if (at + 1 == segment) {
            // With the end at 0xA000 and a block at 0x0700 of size 0xE8, next is 0x07E9 and the
            // new free block has size 0x9816. A block that reaches the end exactly becomes the
            // last one, with nothing after it.
            block.mark = next == endSegment ? lastMark : middleMark;
            writeBlock(*arena.memory, block);
            if (next < endSegment)
                writeBlock(*arena.memory,
                           ControlBlock{static_cast<std::uint16_t>(next), lastMark, 0,
                                        static_cast<std::uint16_t>(endSegment - next - 1)});
            return true;
        }
        if (block.mark == lastMark) return false;
        at = next;
    }
    return false;
}

// Not a pure query, since joining rewrites control blocks. A broken chain gives 0, the same as no
// free memory.
std::uint16_t largestFreeBlock(MemoryArena arena) {
    auto chain = joinFreeBlocks(arena);
    std::uint16_t largest = 0;
    if (chain)
        for (const ControlBlock& block : *chain)
            if (block.owner == 0) largest = std::max(largest, block.size);
    return largest;
}

// The segment must be the start of a block: the word comes from the paragraph before it, and the
// mark is not looked at.
std::uint16_t blockParagraphs(const RealModeMemory& memory, std::uint16_t segment) {
    return memory.readWord({static_cast<std::uint16_t>(segment - 1), 3});
}

std::uint16_t blockOwner(const RealModeMemory& memory, std::uint16_t segment) {
    return memory.readWord({static_cast<std::uint16_t>(segment - 1), 1});
}

void setBlockOwner(RealModeMemory& memory, std::uint16_t segment, std::uint16_t owner) {
    memory.writeWord({static_cast<std::uint16_t>(segment - 1), 1}, owner);
}

bool inFreeBlock(MemoryArena arena, std::uint32_t linear) {
    auto chain = walk(arena);
    if (!chain) return false;
    for (const ControlBlock& block : *chain) {
        // Only a block's own paragraphs count, so an address inside a control block gives false,
        // even before a free block. walk is used without joining, so memory is not changed.
        std::uint32_t begin = (std::uint32_t{block.at} + 1) * 16;
        std::uint32_t end = begin + std::uint32_t{block.size} * 16;
        if (linear >= begin && linear < end) return block.owner == 0;
    }
    return false;
}

}  // namespace platform::dos
