#include "platform/emulated/pc/stack_segment_load.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

bool endsWithLoad(const std::vector<std::uint8_t>& code) {
    return mayEndWithStackSegmentLoad(code);
}

TEST(StackSegmentLoad, EveryFormOfTheLoadIsSeenAtTheEndOfABlock) {
    EXPECT_TRUE(endsWithLoad({0x17}));                                // pop ss
    EXPECT_TRUE(endsWithLoad({0x90, 0x8E, 0xD0}));                    // nop; mov ss, ax
    EXPECT_TRUE(endsWithLoad({0x8E, 0x57, 0x02}));                    // mov ss, [bx+2]
    EXPECT_TRUE(endsWithLoad({0x2E, 0x8E, 0x16, 0x34, 0x12}));        // mov ss, [cs:1234h]
    EXPECT_TRUE(endsWithLoad({0x8E, 0x96, 0x34, 0x12}));              // mov ss, [bp+1234h]
    EXPECT_TRUE(endsWithLoad({0x66, 0x8E, 0xD0}));                    // mov ss, eax
    EXPECT_TRUE(endsWithLoad({0x67, 0x8E, 0x14, 0x24}));              // mov ss, [esp]
    EXPECT_TRUE(endsWithLoad({0x67, 0x8E, 0x15, 1, 2, 3, 4}));        // mov ss, [disp32]
    EXPECT_TRUE(endsWithLoad({0x67, 0x8E, 0x54, 0x24, 0x08}));        // mov ss, [esp+8]
    EXPECT_TRUE(endsWithLoad({0x67, 0x8E, 0x14, 0x25, 1, 2, 3, 4}));  // mov ss, [disp32] by SIB
}

TEST(StackSegmentLoad, OtherSegmentLoadsAndPartsOfTheLoadAreNot) {
    EXPECT_FALSE(endsWithLoad({}));
    EXPECT_FALSE(endsWithLoad({0x8E, 0xC0}));        // mov es, ax
    EXPECT_FALSE(endsWithLoad({0x8E, 0xD8}));        // mov ds, ax
    EXPECT_FALSE(endsWithLoad({0x8C, 0xD0}));        // mov ax, ss
    EXPECT_FALSE(endsWithLoad({0x16}));              // push ss
    EXPECT_FALSE(endsWithLoad({0x1F}));              // pop ds
    EXPECT_FALSE(endsWithLoad({0x8E, 0x16, 0x34}));  // mov ss, [1234h] cut short
    EXPECT_FALSE(endsWithLoad({0x8E, 0xD0, 0x90}));  // mov ss, ax; nop
    EXPECT_FALSE(endsWithLoad({0xEB, 0xFE}));        // jmp $
}

}  // namespace
}  // namespace platform
