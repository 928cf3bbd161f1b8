// Error numbers of failed file operations, and the texts the screen shows.

#include "link/error_texts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace varlink {
namespace {

TEST(ErrorTexts, FileFailuresGetANumberWithText) {
    struct Case {
        int hostErrno;
        int number;
        std::string_view text;
    };
    const Case cases[] = {
        // DOS refuses to create or open the file: access denied.
        {EACCES, 70, "Disk Write Protect"},
        {EISDIR, 70, "Disk Write Protect"},
        {EEXIST, 70, "Disk Write Protect"},
        // Every other failure keeps its number.
        {EROFS, 70, "Disk Write Protect"},
        {ENOENT, 53, "File not found"},
        {ENOSPC, 61, "Disk full"},
        {EMFILE, 67, "Too many files"},
        {EBUSY, 75, "Unprintable error"},
    };
    for (const Case& c : cases) {
        auto error = platform::fileErrorFromErrno(c.hostErrno, platform::FileOperation::open);
        EXPECT_EQ(fileErrorNumber(error), c.number) << c.hostErrno;
        EXPECT_EQ(errorText(fileErrorNumber(error)), c.text) << c.hostErrno;
    }
}

}  // namespace
}  // namespace varlink
