// DOS file names found in a drive's host folder.

#include "platform/emulated/dos/host_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace platform::dos {
namespace {

TEST(HostFiles, ExactSpellingFirstThenNameOrder) {
    struct Case {
        std::vector<std::string> files;  // created in this order
        std::optional<std::string> found;
    };
    // In the second case no name is exact; capitals sort before small letters, so RVARS.par comes
    // ahead of Rvars.par and rvars.par, whichever was created first.
    const Case cases[] = {
        {{"RVARS.PAR", "rvars.par", "Rvars.par"}, "RVARS.PAR"},
        {{"RVARS.par", "rvars.par", "rVars.par", "Rvars.par", "rvaRS.PAR"}, "RVARS.par"},
        {{"rvars.par"}, "rvars.par"},
        {{"rvars.dat"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so spellings left by one can't answer for the next.
        testsupport::TempDir folder;
        for (const auto& name : c.files) folder.write(name, name);
        auto found = findHostFile(folder.path(), "RVARS.PAR");
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.files.front();
        if (found) {
            EXPECT_EQ(found->filename().string(), *c.found);
        }
    }
    // The name matches in another case, so it's the regular-file check in findHostFile that turns
    // the directory down.
    testsupport::TempDir folder;
    std::filesystem::create_directory(folder.file("rvars.par"));
    EXPECT_FALSE(findHostFile(folder.path(), "RVARS.PAR"));  // a folder is no file
}

}  // namespace
}  // namespace platform::dos
