/*
 * Runs the file layer against real files in a temporary folder, and the errno table without any
 * files. Printer tests steer the code through DOS_PRN and PATH, which belong to the whole process,
 * so each puts its variable back or removes it before ending.
 */
#include "platform/host/files/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/files/dos_error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test starts with an empty folder and deletes it afterwards, so names such as out.txt can be
// used again without leftovers.
class DosFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("dosfile-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(DosFileTest, MissingFileAndMissingFolderGiveDifferentNumbers) {
    std::string out;
    EXPECT_EQ(readWholeFile(path("nothing.src"), out), kDosFileNotFound);
    EXPECT_EQ(readWholeFile(path("nofolder/nothing.src"), out), kDosPathNotFound);
    // A folder given as a file: it exists, so the answer is access denied and not one of the two
    // "not found" numbers.
    EXPECT_EQ(readWholeFile(dir_.string(), out), kDosAccessDenied);
}

TEST_F(DosFileTest, ErrnoTable) {
    struct Case {
        int hostErrno;
        FileOperation operation;
        int dos;
        int runtime;
    } cases[] = {
        {ENOENT, FileOperation::open, kDosFileNotFound, 53},
        {EACCES, FileOperation::open, kDosAccessDenied, 75},
        {EISDIR, FileOperation::open, kDosAccessDenied, 75},
        {EMFILE, FileOperation::open, kDosTooManyOpenFiles, 67},
        {ENOSPC, FileOperation::write, kDosDiskFull, 61},
        {EROFS, FileOperation::open, kDosWriteProtected, 70},
        {EIO, FileOperation::read, kDosReadFault, 57},
        {EIO, FileOperation::write, kDosWriteFault, 57},
        {ENOTDIR, FileOperation::open, kDosPathNotFound, 57},
        {ENAMETOOLONG, FileOperation::open, kDosPathNotFound, 64},
        {EINVAL, FileOperation::open, kDosGeneralFailure, 57},
    };
    for (const auto& c : cases) {
        // No path is passed, so ENOENT counts as a missing file in an existing folder and gives 2.
        // EINVAL has no row of its own and shows the general failure.
        FileError error = fileErrorFromErrno(c.hostErrno, c.operation);
        EXPECT_EQ(error.dos, c.dos) << c.hostErrno;
        EXPECT_EQ(error.runtime(), c.runtime) << c.hostErrno;
    }
}

TEST_F(DosFileTest, FileOpenedByDosNameInAnotherCase) {
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before it is read back.
    std::ofstream(path("PROG.SRC")) << "text";
    std::string out;
    EXPECT_EQ(readWholeFile(path("prog.src"), out), kDosOk);
    EXPECT_EQ(out, "text");
    FileError error;
    // Appending could also create a file. If the lookup missed the existing name, "+" would land
    // in a new Prog.Src and PROG.SRC would still hold "text".
    auto file = DosFile::open(path("Prog.Src"), DosFile::Mode::append, error);
    ASSERT_TRUE(file);
    file->write("+");
    file->close();
    EXPECT_EQ(slurp(path("PROG.SRC")), "text+");
    EXPECT_FALSE(DosFile::open(path("missing.src"), DosFile::Mode::read, error));
    EXPECT_EQ(error.dos, kDosFileNotFound);
    EXPECT_EQ(error.hostErrno, ENOENT);
}

TEST_F(DosFileTest, CreateEmptiesAppendAdds) {
    int error = -1;
    // The first round creates the file and the other two append, hence three times "ab"; an append
    // that truncated would leave a single "ab".
    for (auto mode : {DosFile::Mode::create, DosFile::Mode::append, DosFile::Mode::append}) {
        auto file = DosFile::open(path("out.txt"), mode, error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->write("ab"), kDosOk);
        EXPECT_EQ(file->close(), kDosOk);
    }
    EXPECT_EQ(slurp(path("out.txt")), "ababab");
    // Opening for create is enough to empty the file, without any write.
    auto again = DosFile::open(path("out.txt"), DosFile::Mode::create, error);
    ASSERT_TRUE(again);
    again->close();
    EXPECT_EQ(slurp(path("out.txt")), "");
}

TEST_F(DosFileTest, PrinterIsTheFileNamedByDosPrnEachOpeningAppended) {
    setenv("DOS_PRN", path("printer.out").c_str(), 1);
    int error = -1;
    for (const char* name : {"PRN", "prn:", "LPT1"}) {
        // The mode is create on purpose: the three jobs must still pile up in the file, one for
        // each spelling of the device.
        auto file = DosFile::open(name, DosFile::Mode::create, error);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->kind(), DosFile::Kind::printer);
        file->write("job\r\n");
        EXPECT_EQ(file->close(), kDosOk);
    }
    unsetenv("DOS_PRN");
    EXPECT_EQ(slurp(path("printer.out")), "job\r\njob\r\njob\r\n");
}

TEST_F(DosFileTest, PrinterWithoutDosPrnOrLpIsNotReady) {
    unsetenv("DOS_PRN");
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // below.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test folder is empty, so searching it finds no lp and no print job can start on the
    // machine running the tests.
    setenv("PATH", dir_.c_str(), 1);
    int error = 0;
    EXPECT_FALSE(DosFile::open("PRN", DosFile::Mode::create, error));
    EXPECT_EQ(error, kDosNotReady);
    // Restored for the tests that follow in the same process.
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(DosFileTest, DeviceNamesIgnoreCaseAndColon) {
    EXPECT_TRUE(isConsoleName("con"));
    EXPECT_TRUE(isConsoleName("CON:"));
    // The whole name has to match; beginning with CON does not make a device.
    EXPECT_FALSE(isConsoleName("CONFIG"));
    EXPECT_TRUE(isPrinterName("Prn"));
}

}  // namespace
}  // namespace platform
