/*
 * Runs ReplacingFile and findDosName() against real files, links, pipes and child processes in a
 * scratch folder that the fixture makes for each test. Most tests put files there, replace one
 * through replace() or through the separate create(), write() and commit() steps, then read the
 * folder back. Besides the contents they check what else is in the folder, since a stray temporary
 * file shows up as an extra entry.
 */
#include "platform/host/files/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/files/dos_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time apart. A folder of the
        // same name may remain from an earlier run, so it is emptied first.
        dir_ = fs::temp_directory_path() /
               ("replacing-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string slurp(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes `bytes` whole to `name`; the error of the first failing step.
    FileError replace(const std::string& name, const std::string& bytes) {
        ReplacingFile file(path(name));
        if (auto e = file.create(); e.failed()) return e;
        if (auto e = file.write(bytes); e.failed()) return e;
        return file.commit();
    }
    // Counts direct entries only: a subfolder or a link is one, whatever lies behind it.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    fs::path dir_;
};

TEST_F(ReplacingFileTest, ReplacesOnlyAtCommitAndLeavesNothingElse) {
    put("rvars.dat", "old");
    {
        ReplacingFile file(path("rvars.dat"));
        ASSERT_FALSE(file.create().failed());
        ASSERT_FALSE(file.write("new").failed());
        EXPECT_EQ(slurp("rvars.dat"), "old");
        EXPECT_EQ(entries(), 2u);  // the temporary file beside it
        ASSERT_FALSE(file.commit().failed());
    }
    EXPECT_EQ(slurp("rvars.dat"), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, DiscardedFileKeepsTheOldOne) {
    put("rvars.dat", "old");
    {
        ReplacingFile file(path("rvars.dat"));
        ASSERT_FALSE(file.create().failed());
        // Without commit(), the destructor at the end of this block closes and unlinks the
        // temporary file.
        file.write("half");
    }
    EXPECT_EQ(slurp("rvars.dat"), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplacingFileTest, WritesThroughSymbolicLinkKeepingIt) {
    fs::create_directories(dir_ / "real");
    put("real/data.txt", "old");
    fs::create_symlink("real/data.txt", dir_ / "rvars.dat");
    ASSERT_FALSE(replace("rvars.dat", "new").failed());
    EXPECT_TRUE(fs::is_symlink(dir_ / "rvars.dat"));
    EXPECT_EQ(slurp("real/data.txt"), "new");
    // The temporary file is made beside the link's target, not beside the link, so this is the
    // folder where one left behind would show.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 1);
}

TEST_F(ReplacingFileTest, WhatDosWouldNotCreateFailsAtCreateAndStays) {
    fs::create_directories(dir_ / "rvars.dat");
    EXPECT_EQ(replace("rvars.dat", "x").dos, kDosAccessDenied);
    EXPECT_TRUE(fs::is_directory(dir_ / "rvars.dat"));

    put("locked.dat", "old");
    // With no write bit set for anyone, create() refuses the file even when the test runs as a
    // privileged user.
    fs::permissions(path("locked.dat"), fs::perms::owner_read);
    ReplacingFile locked(path("locked.dat"));
    EXPECT_EQ(locked.create().dos, kDosAccessDenied);
    EXPECT_EQ(slurp("locked.dat"), "old");
    EXPECT_EQ(fs::status(path("locked.dat")).permissions(), fs::perms::owner_read);

    fs::create_directories(dir_ / "shut");
    fs::permissions(dir_ / "shut", fs::perms::owner_read | fs::perms::owner_exec);
    ReplacingFile inShut(path("shut/rvars.dat"));
    FileError e = inShut.create();
    EXPECT_EQ(e.dos, kDosAccessDenied);
    EXPECT_EQ(e.runtime(), 75);
    fs::permissions(dir_ / "shut", fs::perms::owner_all);
}

TEST_F(ReplacingFileTest, RemovesLeftoversOfRunsThatNoLongerRun) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    // Until it is reaped, an ended child still answers kill(pid, 0) and would pass for a running
    // process, so its leftover would stay.
    waitpid(gone, nullptr, 0);
    std::string deadLeftover = "rvars.dat." + std::to_string(gone) + ".tmp";
    // The parent of the test is still running, so a file bearing its id may be in use and must be
    // kept.
    std::string liveLeftover = "rvars.dat." + std::to_string(getppid()) + ".tmp";
    put(deadLeftover, "half");
    put(liveLeftover, "someone else's");
    // No process id stands between the base name and the suffix: these 13 characters fall short of
    // the 15 that the shortest temporary name for "rvars.dat" has.
    put("rvars.dat.tmp", "not ours");
    ASSERT_FALSE(replace("rvars.dat", "new").failed());
    EXPECT_FALSE(fs::exists(path(deadLeftover)));
    EXPECT_TRUE(fs::exists(path(liveLeftover)));
    EXPECT_TRUE(fs::exists(path("rvars.dat.tmp")));
    EXPECT_EQ(slurp("rvars.dat"), "new");
}

TEST_F(ReplacingFileTest, KeepsPermissionsOfTheReplacedFile) {
    put("rvars.dat", "old");
    // The temporary file is created with 0666 less the umask, so 0600 survives only because
    // create() copies the old mode onto it.
    fs::permissions(path("rvars.dat"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(replace("rvars.dat", "new").failed());
    EXPECT_EQ(fs::status(path("rvars.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ReplacingFileTest, WhatLeadsToAPipeOrADeviceIsWrittenDirectly) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Should the bytes not arrive, read() then fails at once instead of hanging the test.
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    const std::string pipeName = "/dev/fd/" + std::to_string(ends[1]);
    fs::create_symlink(pipeName, dir_ / "pipe.lnk");
    fs::create_symlink("/dev/null", dir_ / "null.lnk");
    ASSERT_EQ(mkfifo(path("out.fifo").c_str(), 0600), 0);
    // The reader must be there before the loop: opening a FIFO for writing blocks until one
    // exists, while this non-blocking open for reading returns at once.
    const int fifo = open(path("out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    const struct {
        std::string name;
        int reader;  // where the bytes come out, if anywhere
    } cases[] = {
        {pipeName, ends[0]},         {"/proc/self/fd/" + std::to_string(ends[1]), ends[0]},
        {path("pipe.lnk"), ends[0]}, {path("out.fifo"), fifo},
        {path("null.lnk"), -1},
    };
    for (const auto& c : cases) {
        ReplacingFile file(c.name);
        ASSERT_FALSE(file.create().failed()) << c.name;
        EXPECT_EQ(file.temporary(), "") << c.name;
        ASSERT_FALSE(file.write("bytes").failed()) << c.name;
        ASSERT_FALSE(file.commit().failed()) << c.name;
        if (c.reader >= 0) {
            char got[16];
            // Three cases share one pipe, so each read must also drain it; five bytes left over
            // would make the next read return 10.
            EXPECT_EQ(read(c.reader, got, sizeof got), 5) << c.name;
            EXPECT_EQ(std::string(got, 5), "bytes") << c.name;
        }
        // The two links and the FIFO, with no temporary file beside them.
        EXPECT_EQ(entries(), 3u) << c.name;
        EXPECT_TRUE(fs::is_symlink(dir_ / "pipe.lnk"));
    }
    close(fifo);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(ReplacingFileTest, DosNamesAreFoundInAnyCase) {
    // `present` is created, `asked` is looked up and `found` is the expected spelling. In the
    // third case neither file matches "Rvars.par" exactly, so byte order picks "RVARS.par". In the
    // fifth only the folder exists: its spelling is corrected, and the new file's is kept.
    struct Case {
        std::vector<std::string> present;
        std::string asked;
        std::string found;
    } cases[] = {
        {{"RVARS.PAR"}, "rvars.par", "RVARS.PAR"},
        {{"Rvars.Par", "RVARS.PAR", "rvars.par"}, "rvars.par", "rvars.par"},
        {{"rvars.PAR", "RVARS.par"}, "Rvars.par", "RVARS.par"},
        {{"SRC/Prog.src"}, "src/PROG.SRC", "SRC/Prog.src"},
        {{"SRC/other"}, "src/new.out", "SRC/new.out"},
        {{}, "nothing.txt", "nothing.txt"},
    };
    for (const auto& c : cases) {
        // Files of the case before could match the next name too, so each case starts from an
        // empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& name : c.present) {
            fs::create_directories((dir_ / name).parent_path());
            put(name, name);
        }
        EXPECT_EQ(findDosName(path(c.asked)), path(c.found)) << c.asked;
    }
    // The last case left the folder empty, so SRC is the only match for "src", and the new file
    // must land in it.
    fs::create_directories(dir_ / "SRC");
    ASSERT_FALSE(replace("src/NEW.OUT", "x").failed());
    EXPECT_EQ(slurp("SRC/NEW.OUT"), "x");
}

}  // namespace
}  // namespace platform
