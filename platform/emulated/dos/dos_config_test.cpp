/*
 * Checks how the PC and DOS settings are read from an environment: the defaults, accepted values
 * and the error messages. The environments are built in the test, so the variables of the host
 * process play no part.
 */
#include "platform/emulated/dos/dos_config.h"

#include <gtest/gtest.h>

#include "platform/emulated/pc/pc_config.h"

namespace platform {
namespace {

TEST(Configuration, DefaultsAndValues) {
    auto pc = std::get<PcConfig>(pcConfigFrom({}));
    EXPECT_EQ(pc.floppyDrives, 1);
    EXPECT_FALSE(pc.monochrome);
    EXPECT_EQ(pc.memoryKb, 640);
    auto set = std::get<PcConfig>(pcConfigFrom(
        {{"DOS_FLOPPY_DRIVES", "4"}, {"DOS_VIDEO", "mono"}, {"DOS_MEMORY_KB", "128"}}));
    EXPECT_EQ(set.floppyDrives, 4);
    EXPECT_TRUE(set.monochrome);
    EXPECT_EQ(set.memoryKb, 128);

    // "/work" need not exist, because the working directory is taken over unchecked.
    auto dos = std::get<dos::DosConfig>(dos::dosConfigFrom({}, "/work"));
    EXPECT_EQ(dos.majorVersion, 5);
    EXPECT_EQ(dos.currentDrive, 2);
    EXPECT_EQ(dos.driveDirectories[2], std::filesystem::path("/work"));
    EXPECT_FALSE(dos.driveDirectories[0]);
    // "/tmp" does have to exist on the host, since drive variables are checked. The minor version
    // must come out as 30, and a small letter with a colon must be accepted as drive 0.
    auto other = std::get<dos::DosConfig>(dos::dosConfigFrom(
        {{"DOS_VERSION", "3.30"}, {"DOS_CURRENT_DRIVE", "a:"}, {"DOS_DRIVE_A", "/tmp"}}, "/"));
    EXPECT_EQ(other.majorVersion, 3);
    EXPECT_EQ(other.minorVersion, 30);
    EXPECT_EQ(other.currentDrive, 0);
    EXPECT_EQ(other.driveDirectories[0], std::filesystem::path("/tmp"));
}

TEST(Configuration, BadValuesAreNamed) {
    // Each environment holds a single variable, so begin() is the bad one and its name must appear
    // in the message.
    for (const Environment& bad :
         {Environment{{"DOS_FLOPPY_DRIVES", "5"}}, Environment{{"DOS_VIDEO", "vga"}},
          Environment{{"DOS_MEMORY_KB", "64k"}}}) {
        auto result = pcConfigFrom(bad);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_NE(std::get<std::string>(result).find(bad.begin()->first), std::string::npos);
    }
    // One case for each check: text that is no number, two letters for a drive, and a directory
    // that does not exist.
    for (const Environment& bad :
         {Environment{{"DOS_VERSION", "five"}}, Environment{{"DOS_CURRENT_DRIVE", "CC"}},
          Environment{{"DOS_DRIVE_B", "/no/such/folder"}}}) {
        auto result = dos::dosConfigFrom(bad, "/");
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_NE(std::get<std::string>(result).find(bad.begin()->first), std::string::npos);
    }
}

}  // namespace
}  // namespace platform
