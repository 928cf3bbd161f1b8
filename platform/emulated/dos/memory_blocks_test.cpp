/*
 * Tests the memory-block chain on emulated memory, each test starting from one free block between
 * segments 0x0700 and 0xA000. They follow allocation, resizing and freeing through the sizes
 * reported, then an oversized request, then a chain damaged on purpose. The expected values count
 * one paragraph for each control block.
 */
#include "platform/emulated/dos/memory_blocks.h"

#include <gtest/gtest.h>

#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

struct Arena : ::testing::Test {
    RealModeMemory memory;
    MemoryArena arena{&memory, 0x0700};
    void SetUp() override { initialiseArena(arena, 0xA000); }
};

TEST_F(Arena, AllocatesShrinksGrowsAndFrees) {
    EXPECT_EQ(largestFreeBlock(arena), 0xA000 - 0x0700 - 1);
    BlockResult first = allocateBlock(arena, 0x8000, 1);
    ASSERT_EQ(first.error, 0);
    EXPECT_EQ(first.segment, 0x0701);
    EXPECT_EQ(resizeBlock(arena, first.segment, 0xE8).error, 0);
    EXPECT_EQ(blockParagraphs(memory, first.segment), 0xE8);
    // Two control blocks are now in the chain, each costing a paragraph, so 0x9816 are left.
    EXPECT_EQ(largestFreeBlock(arena), 0xA000 - 0x0700 - 1 - 0xE8 - 1);
    BlockResult second = allocateBlock(arena, 0x100, 2);
    ASSERT_EQ(second.error, 0);
    EXPECT_EQ(second.segment, 0x0701 + 0xE8 + 1);
    // Growing into a used block fails with the most it could have.
    BlockResult grow = resizeBlock(arena, first.segment, 0x200);
    EXPECT_EQ(grow.error, kDosInsufficientMemory);
    EXPECT_EQ(grow.largest, 0xE8);
    freeBlocksOwnedBy(arena, 2);
    // The request refused above succeeds once owner 2's block is free and joined to the free
    // memory behind it.
    EXPECT_EQ(resizeBlock(arena, first.segment, 0x200).error, 0);
    EXPECT_EQ(resizeBlock(arena, 0x1234, 0x10).error, kDosInvalidBlock);
}

TEST_F(Arena, TooLargeARequestReportsTheLargestBlock) {
    BlockResult result = allocateBlock(arena, 0xFFFF, 1);
    EXPECT_EQ(result.error, kDosInsufficientMemory);
    EXPECT_EQ(result.largest, 0xA000 - 0x0700 - 1);
}

TEST_F(Arena, AnOverwrittenControlBlockIsReportedNotFollowed) {
    BlockResult block = allocateBlock(arena, 0x100, 1);
    // The paragraph right after the block's 0x100 is the next control block; its mark becomes
    // 0xAA, which walk rejects.
    memory.fill({static_cast<std::uint16_t>(block.segment + 0x100), 0}, 16, 0xAA);
    EXPECT_EQ(allocateBlock(arena, 0x10, 1).error, kDosArenaTrashed);
    EXPECT_EQ(resizeBlock(arena, block.segment, 0x10).error, kDosArenaTrashed);
    EXPECT_EQ(largestFreeBlock(arena), 0);
    freeBlocksOwnedBy(arena, 1);  // no crash, nothing done past the damage
}

}  // namespace
}  // namespace platform::dos
