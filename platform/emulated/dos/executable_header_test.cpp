/*
 * Checks the header reader against headers from the writer, both intact and with one byte changed,
 * and against files with no signature. The cases need no files on disk, since both routines work
 * on byte vectors.
 */
#include "platform/emulated/dos/executable_header.h"

#include <gtest/gtest.h>

namespace platform::dos {
namespace {

TEST(ExecutableHeader, ReadsWhatMakeExecutableHeaderWrites) {
    auto file = makeExecutableHeader(0xE75, 0x12, 100, 0x40);
    // The image bytes must be there: the reader cuts the size to the file's length, so a bare
    // header would give an image of 0 bytes.
    file.resize(file.size() + 100, 0x90);
    auto image = readExecutable(file);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasHeader);
    EXPECT_EQ(image->initialCs, 0xE75);
    EXPECT_EQ(image->initialIp, 0x12);
    EXPECT_EQ(image->imageOffset, 32u);
    EXPECT_EQ(image->imageSize, 100u);
    EXPECT_EQ(image->minimumAllocation, 0x40);
}

TEST(ExecutableHeader, AFileWithoutSignatureIsAFlatImage) {
    std::vector<std::uint8_t> file(300, 0xC3);
    auto image = readExecutable(file);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->hasHeader);
    EXPECT_EQ(image->imageSize, 300u);
    // 65536 bytes exceed the flat limit of 65278.
    EXPECT_FALSE(readExecutable(std::vector<std::uint8_t>(0x10000, 0)));
}

TEST(ExecutableHeader, InconsistentHeadersAreRejected) {
    auto header = makeExecutableHeader(0, 0, 16);
    header.resize(48, 0);
    // Patches one byte of a valid 48-byte file (32 header, 16 image) and tells whether it is still
    // accepted. A 9 at 08h claims 144 header bytes; 50 relocations from 1Ch would end at 228.
    auto broken = [&](std::size_t at, std::uint8_t value) {
        auto copy = header;
        copy[at] = value;
        return readExecutable(copy).has_value();
    };
    EXPECT_TRUE(broken(0x16, 1));    // another code segment is fine
    EXPECT_FALSE(broken(0x08, 9));   // header longer than the file
    EXPECT_FALSE(broken(0x04, 0));   // no pages
    EXPECT_FALSE(broken(0x06, 50));  // relocations past the end
    EXPECT_FALSE(readExecutable(std::vector<std::uint8_t>{'M', 'Z', 1, 0}));
}

}  // namespace
}  // namespace platform::dos
