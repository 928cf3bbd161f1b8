// Whole runs on the simulated line: screen texts and the files they leave.

#include "link/run_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "link/link_test_fixture.h"
#include "link/test_files.h"

namespace varlink {
namespace {

namespace fs = std::filesystem;
using ctrlsim::Answer;
using ctrlsim::ControllerConfig;
using ctrlsim::Message;

// Takes the place of the console and keeps what the run shows. readKey returns -1, the value for
// end of input, so a run that pauses for a key goes on at once.
class RecordingScreen final : public LinkScreen {
  public:
    void writeLine(std::string_view text) override {
        shown += text;
        shown += '\n';
    }
    void write(std::string_view text) override { shown += text; }
    int readKey() override {
        ++keysRead;
        return -1;
    }
    void discardKeys() override { ++discards; }
    void writeDiagnostic(std::string_view text) override {
        diagnostics += text;
        diagnostics += '\n';
    }

    std::string shown;
    std::string diagnostics;
    int keysRead = 0;
    int discards = 0;
};

class RunFlow : public testing::LinkTest {
  protected:
    // The process id and the test name make up the folder's name, so tests in parallel processes
    // do not share files. Remnants under the same name are cleared before the folder is made.
    RunFlow() {
        directory = fs::temp_directory_path() /
                    ("varlink-run-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    ~RunFlow() override { fs::remove_all(directory); }

    void writeFile(const std::string& name, const std::string& bytes) {
        varlink::testing::writeFileBytes(directory / name, bytes);
    }
    std::string readFile(const std::string& name) {
        return varlink::testing::readFileBytes(directory / name);
    }

    void run() { runVarlink({devices, clock, screen, directory}); }

    fs::path directory;
    RecordingScreen screen;
};

ControllerConfig tableOf(std::vector<float> values) {
    ControllerConfig config;
    config.table = std::move(values);
    return config;
}

// Indexes count from 0, so index 1 skips the 9 and the file starts with 1.5. Each value is its
// formatReal text plus a blank, CR and LF, and the byte 0x1A closes the file.
TEST_F(RunFlow, RangeTransferWritesTheDataFile) {
    attach(tableOf({9, 1.5f, -0.25f, 0, 12345678, 0.1f}));
    writeFile("rvars.par", "1,5\r\n");
    run();
    EXPECT_EQ(screen.shown, "");
    EXPECT_EQ(readFile("rvars.dat"), " 1.5 \r\n-.25 \r\n 0 \r\n 1.234568E+07 \r\n .1 \r\n\x1A");
    EXPECT_FALSE(line.isOpen());
    // Two entries, rvars.par and rvars.dat: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 2);
}

// A count of 0 is a success and not an error, so the file is created and holds just the end mark.
TEST_F(RunFlow, NoValuesWantedGivesAnEmptyDataFile) {
    attach(tableOf({1, 2, 3}));
    writeFile("rvars.par", "2,0");
    run();
    EXPECT_EQ(screen.shown, "");
    EXPECT_EQ(readFile("rvars.dat"), "\x1A");
}

// A bad link status gives one message line and no data file. "Error in opening : " has 19
// characters, so 9 blanks bring it to 28; "Error in transaction :" has 22 and needs 6.
TEST_F(RunFlow, PhaseMessages) {
    struct Case {
        const char* name;
        std::uint8_t lines;
        std::deque<Answer> startAnswers;
        const char* parameters;
        std::string shown;
        std::string diagnostics = "";
    };
    // The status starts in column 28 after its sign blank.
    const Case cases[] = {
        {"no DSR",
         platform::modem::cts,
         {},
         "1,2",
         "Error in opening : " + std::string(9, ' ') + " 1 \n",
         "COM1: the controller's CTS or DSR line is off\n"},
        {"refused",
         0xB0,
         {{Answer::nak}, {Answer::nak}, {Answer::nak}},
         "1,2",
         "Error in transaction :" + std::string(6, ' ') + " 21 \n"},
        {"negative", 0xB0, {}, "-1,2", "Error in transaction :" + std::string(6, ' ') + " 13 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig config = tableOf({1, 2, 3});
        config.answers[Message::start] = c.startAnswers;
        attach(config);
        line.lines = c.lines;
        writeFile("rvars.par", c.parameters);
        // An earlier rvars.dat is planted so that the check after the run can tell whether a
        // failed transfer touched it.
        writeFile("rvars.dat", "old");
        screen.shown.clear();
        screen.diagnostics.clear();
        run();
        EXPECT_EQ(screen.shown, c.shown);
        EXPECT_EQ(screen.diagnostics, c.diagnostics);
        EXPECT_EQ(readFile("rvars.dat"), "old");
        EXPECT_FALSE(line.isOpen());
    }
}

// These failures come after the port is open, as the parameters are read between open and
// readVariables. The number at the end of the text is the step: 20080 for opening rvars.par, 20090
// for reading it.
TEST_F(RunFlow, UntrappedErrors) {
    struct Case {
        const char* name;
        const char* parameters;  // null: no rvars.par
        const char* shown;
    };
    const Case cases[] = {
        {"missing", nullptr, "\nFile not found in line 20080\n"},
        {"one number", "5\r\n", "\nInput past end in line 20090\n"},
        {"empty", "", "\nInput past end in line 20090\n"},
        {"too big", "40000,1", "\nOverflow in line 20090\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attach(tableOf({1, 2, 3}));
        fs::remove(directory / "rvars.par");
        if (c.parameters != nullptr) writeFile("rvars.par", c.parameters);
        screen.shown.clear();
        run();
        EXPECT_EQ(screen.shown, c.shown);
        EXPECT_FALSE(line.isOpen());
        EXPECT_EQ(line.transmitted.substr(0, 2), "\x06\x06");  // opened and greeted first
        // Without this the next case would compare the first two bytes of this run's traffic.
        line.transmitted.clear();
    }
}

TEST_F(RunFlow, DataFileThatCannotBeCreatedKeepsTheOldOne) {
    attach(tableOf({1, 2, 3}));
    writeFile("rvars.par", "0,2");
    writeFile("rvars.dat", "old");
    // The file is written beside rvars.dat first; make that impossible.
    fs::create_directory(directory / ("rvars.dat." + std::to_string(getpid()) + ".tmp"));
    run();
    EXPECT_EQ(screen.shown, "\nDisk Write Protect in line 20160\n");
    EXPECT_EQ(readFile("rvars.dat"), "old");
}

// rvars.dat where a user put something else, and rvars.par in another case.
TEST_F(RunFlow, FilesAsUsersLeaveThem) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* shown;
        std::function<void(const fs::path&)> check;
    };
    // Table entries 0 and 1 in file form, as the parameters "0,2" ask for them.
    const std::string values = " 1 \r\n 2 \r\n\x1A";
    const Case cases[] = {
        {"symbolic link",
         [](const fs::path& d) {
             fs::create_directory(d / "elsewhere");
             varlink::testing::writeFileBytes(d / "elsewhere" / "values.txt", "old");
             // The target is relative to the link's own folder. The run has to write through the
             // link: it stays a link, and values.txt receives the values.
             fs::create_symlink("elsewhere/values.txt", d / "rvars.dat");
         },
         "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "rvars.dat"));
             EXPECT_EQ(varlink::testing::readFileBytes(d / "elsewhere" / "values.txt"), values);
         }},
        {"folder of that name", [](const fs::path& d) { fs::create_directory(d / "rvars.dat"); },
         "\nDisk Write Protect in line 20160\n",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_empty(d / "rvars.dat")); }},
        {"read-only",
         [](const fs::path& d) {
             varlink::testing::writeFileBytes(d / "rvars.dat", "old");
             fs::permissions(d / "rvars.dat", fs::perms::owner_read);
         },
         "\nDisk Write Protect in line 20160\n",
         [](const fs::path& d) {
             EXPECT_EQ(varlink::testing::readFileBytes(d / "rvars.dat"), "old");
             EXPECT_EQ(fs::status(d / "rvars.dat").permissions(), fs::perms::owner_read);
         }},
        {"parameters in upper case",
         [](const fs::path& d) { fs::rename(d / "rvars.par", d / "RVARS.PAR"); }, "",
         [&](const fs::path& d) {
             EXPECT_EQ(varlink::testing::readFileBytes(d / "rvars.dat"), values);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases leave links, folders or a renamed rvars.par behind, so each begins with an empty
        // folder.
        fs::remove_all(directory);
        fs::create_directories(directory);
        attach(tableOf({1, 2, 3}));
        writeFile("rvars.par", "0,2");
        // Comes after rvars.par is written, since one case renames that file.
        c.prepare(directory);
        screen.shown.clear();
        run();
        EXPECT_EQ(screen.shown, c.shown);
        c.check(directory);
        EXPECT_FALSE(line.isOpen());
    }
}

TEST_F(RunFlow, DataFileInReadOnlyFolderFailsAtCreate) {
    attach(tableOf({1, 2, 3}));
    writeFile("rvars.par", "0,2");
    // Read and execute rights still let rvars.par be opened; creating a file needs write
    // permission on the folder.
    fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
    run();
    // Write permission comes back right after the run, as the destructor could not delete the
    // folder's contents without it.
    fs::permissions(directory, fs::perms::owner_all);
    EXPECT_EQ(screen.shown, "\nDisk Write Protect in line 20160\n");
    EXPECT_FALSE(fs::exists(directory / "rvars.dat"));
}

TEST_F(RunFlow, UnrecoverableErrorScreen) {
    attach(tableOf({1, 2, 3}));
    writeFile("rvars.par", "0,2");
    // Replaces the handler set by attach, so the controller model hears nothing. Once the link
    // sends R, the next query for waiting bytes fails with error 57.
    line.onReceive = [this](std::string_view bytes) {
        if (bytes == "R") line.failNextWaitingCount(57);
    };
    run();
    // The ERR part is 44 characters long, 40 of text and " 57 ". Twelve blanks bring it to 56, the
    // next multiple of 14, where ERL begins.
    EXPECT_EQ(screen.shown, "An unrecoverable error has occured:ERR=  57 " + std::string(12, ' ') +
                                "ERL=  8420 \n"
                                "\n"
                                "Strike any key to continue...\n");
    EXPECT_EQ(screen.discards, 1);
    EXPECT_EQ(screen.keysRead, 1);
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(fs::exists(directory / "rvars.dat"));
}

}  // namespace
}  // namespace varlink
