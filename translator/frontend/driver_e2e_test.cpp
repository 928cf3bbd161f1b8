// The run shapes of the pelorin command, run as a user would run them.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "robot_tools/version.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"

namespace pelorin {
namespace {

using testsupport::runProgram;
using testsupport::TempDir;

// Fixes the date and time that go into translations and listings. 670842303 seconds after the
// epoch is 5 April 1991, 09:05:03 UTC, which the program prints as 9:5:3, without leading zeros.
const std::map<std::string, std::string> kFixedClock = {{"SOURCE_DATE_EPOCH", "670842303"}};
const std::string kDate = "Venerd\xA1 5 Aprile 1991";
const std::string kTime = "9:5:3";
const std::string kDash38(38, '-');

// The translation expected for the fixture's demo.src, with CR LF line ends as written to files.
// The source name follows "file" with no space between: "filedemo.src".
std::string minimalTranslation(const std::string& sourceName) {
    return " -- Traduzione del file" + sourceName + "\r\n-- Data " + kDate + "\r\n-- Ora " + kTime +
           "\r\n-- Dichiarazione delle variabili\r\n \r\n\r\n\r\n\r\n-- Programma "
           "principale\r\n\r\n"
           "DEMO: SUBR;    -- Main\r\nEND;  -- Main\r\n\r\n\r\n";
}

// The listing of an empty table, which is what demo.src leaves. The prefix is replaced as a whole,
// leading dashes included, since the printer's heading has none.
std::string fileListing(const std::string& title, const std::string& prefix = "-- Tabella :") {
    return "\r\n\r\n-- " + kDate + "\r\n-- " + kTime + "\r\n" + prefix + title + "\r\n \r\n" +
           title + " Vuota\r\n\r\n\r\n";
}

// Line ends are plain LF here, because the summary goes to the console and not to a file.
std::string summary(const std::string& source, const std::string& outputLine,
                    const std::string& extra = {}) {
    return "--- Pelorin --------------------------\n" + source + " <-- File sorgente\n" +
           outputLine + "\n" + (extra.empty() ? "" : extra + "\n") + kDash38 + "\n";
}

class PelorinRun : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own folder
    // holding only this small program.
    void SetUp() override { dir.write("demo.src", "DEMO:\r\n#"); }
    // A map passed as env takes the place of the fixed clock, so tests that add a variable copy
    // kFixedClock first.
    testsupport::ProgramRun run(const std::vector<std::string>& args,
                                std::map<std::string, std::string> env = kFixedClock) {
        return runProgram(PELORIN_BIN, args, dir.path(), env);
    }
    TempDir dir;
};

TEST_F(PelorinRun, BannerWithoutParameters) {
    auto r = run({});
    EXPECT_EQ(r.exitCode, 0);
    // The first newline is the empty line that runPelorin reports before it looks at the run
    // shape.
    EXPECT_EQ(r.output, "\n==========Pelorin versione 1.0 Aprile 1991==========\n\n" +
                            std::string(52, '-') + "\n               Pelorin -h per aiuto \n" +
                            std::string(52, '=') + "\n");
}

TEST_F(PelorinRun, HelpOnlyAsTheFirstOptionLetter) {
    // The second parameter names no file, and the run still succeeds: help returns before any
    // source is opened.
    for (std::string option : {"-h", "-H", "-hx"}) {
        auto r = run({option, "whatever"});
        EXPECT_EQ(r.exitCode, 0) << option;
        // 64 is the length of the expected text with its two newlines.
        EXPECT_EQ(r.output.substr(0, 64),
                  "\n ============= Pelorin versione 1.0 Aprile 1991 ==============\n");
        EXPECT_NE(
            r.output.find("     Utilizzo: PELORIN ((-(H\xB3PVNL filein))\xB3 fileout [fileout])\n"),
            std::string::npos);
        EXPECT_NE(r.output.find("\n L Tabella Nomi Labels \n\n Esempi:  Pelorin -h\n"),
                  std::string::npos);
        EXPECT_TRUE(r.output.ends_with("bricot.pas bricot.pas\n\n " + std::string(63, '=') + "\n"));
    }
}

TEST_F(PelorinRun, RefusedShapesStopWithExitTwoAndSayWhyOnStandardError) {
    // Standard error carries the usage line in UTF-8, so the bar is U+2502 here, while the help on
    // standard output keeps the byte B3.
    const std::string usage =
        "\n     Utilizzo: PELORIN ((-(H\u2502PVNL filein))\u2502 fileout [fileout])\n";
    // Covers a bad letter after a good one, a bad first letter, too few and too many names, and
    // words starting with two dashes, which are refused whole before their letters are read.
    const std::vector<std::pair<std::vector<std::string>, std::string>> shapes = {
        {{"-ph", "demo.src"}, "pelorin: unknown option letter 'h' in -ph"},
        {{"-q", "demo.src"}, "pelorin: unknown option letter 'q' in -q"},
        {{"-v"},
         "pelorin: with options -v give a source name and at most two file names (0 given)"},
        {{"-v", "demo.src", "a", "b", "c"},
         "pelorin: with options -v give a source name and at most two file names (4 given)"},
        {{"--bogus"}, "pelorin: unknown option --bogus"},
        {{"--", "demo.src", "b"}, "pelorin: unknown option --"},
    };
    for (const auto& [args, why] : shapes) {
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // Only the opening empty line reaches standard output; the reason goes to standard error
        // alone.
        EXPECT_EQ(r.standardOutput, "\n") << args[0];
        EXPECT_EQ(r.standardError, why + usage) << args[0];
        // "b" stands as an output name in two of the shapes, so its absence shows that the refusal
        // came before any writing.
        EXPECT_FALSE(dir.exists("b")) << args[0];
    }
}

TEST_F(PelorinRun, ThreeOrMorePlainParametersDoNothingAndSaySo) {
    const std::string usage =
        "\n     Utilizzo: PELORIN ((-(H\u2502PVNL filein))\u2502 fileout [fileout])\n";
    // The second list names a source that does not exist. Exit code 0 for it shows that no open
    // was even tried.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"demo.src", "b", "c"}, {"a", "b", "c", "d", "e"}}) {
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.standardOutput, "\n");
        EXPECT_EQ(r.standardError,
                  "pelorin: without options give a source name and at most one output file name (" +
                      std::to_string(args.size()) + " given): nothing translated" + usage);
        EXPECT_FALSE(dir.exists("b"));
    }
}

TEST_F(PelorinRun, LongOptionsForHelpAndVersion) {
    auto help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The two spellings take different paths through runPelorin but must print the same text, the
    // opening empty line included.
    EXPECT_EQ(help.standardOutput, run({"-h"}).standardOutput);
    auto version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, std::string("pelorin ") + robot_tools::version + "\n");
    EXPECT_EQ(version.standardError, "");
}

TEST_F(PelorinRun, TranslationToTheScreen) {
    auto r = run({"demo.src"});
    EXPECT_EQ(r.exitCode, 0);
    std::string screen = minimalTranslation("demo.src");
    // The screen shows LF where the file has CR LF. Each pass removes one pair and adds none, so
    // the loop ends.
    for (std::size_t at; (at = screen.find("\r\n")) != std::string::npos;)
        screen.replace(at, 2, "\n");
    EXPECT_EQ(r.output,
              "\n" + screen + "\n" + summary("demo.src", "Output Standard <-- File pozzo "));
}

TEST_F(PelorinRun, TranslationToAFile) {
    auto r = run({"demo.src", "demo.out"});
    EXPECT_EQ(r.exitCode, 0);
    // The file keeps its CR LF line ends, so it is compared without the conversion used for the
    // screen.
    EXPECT_EQ(dir.read("demo.out"), minimalTranslation("demo.src"));
    EXPECT_EQ(r.output, "\n" + summary("demo.src", "demo.out <-- File pozzo "));
}

TEST_F(PelorinRun, AnOutputNameThatLeadsToAPipeIsWrittenDirectly) {
    for (std::string name : {"/dev/stdout", "/dev/fd/1"}) {
        // The pipe to cat makes standard output a pipe, not a file that could be replaced. The
        // echo inside the braces records pelorin's own exit code, since the pipeline as a whole
        // would return that of cat.
        auto r = runProgram(
            "/bin/sh",
            {"-c", "{ " + std::string(PELORIN_BIN) + " demo.src " + name + "; echo $?; } | cat"},
            dir.path(), kFixedClock);
        EXPECT_EQ(r.standardError, "") << name;
        // The empty line is reported before the translation starts but arrives after it: the
        // report is still held back while the output is written straight to the pipe.
        EXPECT_EQ(r.standardOutput, minimalTranslation("demo.src") + "\n" +
                                        summary("demo.src", name + " <-- File pozzo ") + "0\n")
            << name;
    }
}

TEST_F(PelorinRun, OptionsWithoutTablesFileAppendListingsToTheOutput) {
    auto r = run({"-nl", "demo.src", "demo.out"});
    EXPECT_EQ(r.exitCode, 0);
    // The order comes from listToFile, names and then labels, and not from the order of the option
    // letters.
    EXPECT_EQ(dir.read("demo.out"), minimalTranslation("demo.src") +
                                        fileListing("Subroutine Table") +
                                        fileListing("Label Table"));
    EXPECT_EQ(r.output, "\n" + summary("demo.src", "demo.out <-- File pozzo + Tabelle"));
}

TEST_F(PelorinRun, VariableOptionAloneGoesToTheConsole) {
    // With no output name the run writes to CON, so the translation shows up in the console output
    // with LF line ends.
    auto r = run({"-v", "demo.src"});
    EXPECT_EQ(r.exitCode, 0);
    // Only the end is compared, because the variable listing stands between the translation and
    // the summary.
    EXPECT_TRUE(r.output.ends_with(summary("demo.src", "CON <-- File pozzo + Tabelle")))
        << r.output;
    EXPECT_NE(r.output.find("DEMO: SUBR;    -- Main\nEND;  -- Main\n"), std::string::npos);
}

TEST_F(PelorinRun, LoneDashSetsNoOption) {
    // The dash takes the place of the option word, so demo.src is still read as the source and
    // demo.out as the output. With no listing chosen, the summary has no "+ Tabelle".
    auto r = run({"-", "demo.src", "demo.out"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(dir.read("demo.out"), minimalTranslation("demo.src"));
    EXPECT_EQ(r.output, "\n" + summary("demo.src", "demo.out <-- File pozzo "));
}

TEST_F(PelorinRun, TablesFileTakesTheListings) {
    auto r = run({"-l", "demo.src", "demo.out", "demo.tab"});
    EXPECT_EQ(r.exitCode, 0);
    // The translation must stay free of listings once a separate tables file is given.
    EXPECT_EQ(dir.read("demo.out"), minimalTranslation("demo.src"));
    EXPECT_EQ(dir.read("demo.tab"), fileListing("Label Table"));
    EXPECT_EQ(r.output,
              "\n" + summary("demo.src", "demo.out <-- File pozzo ", "demo.tab <-- File Tabelle "));
}

TEST_F(PelorinRun, PrinterTakesEverything) {
    auto env = kFixedClock;
    // DOS_PRN names the file that receives what is sent to the printer, which lets the test read
    // it back.
    env["DOS_PRN"] = dir.file("printer.out");
    auto r = run({"-pl", "demo.src", "demo.out", "demo.tab"}, env);
    EXPECT_EQ(r.exitCode, 0);
    // With P set, the names after the source are ignored and neither file is created.
    EXPECT_FALSE(dir.exists("demo.out"));
    EXPECT_FALSE(dir.exists("demo.tab"));
    EXPECT_EQ(dir.read("printer.out"), minimalTranslation("demo.src") + "\r\n\r\n" +
                                           fileListing("Label Table", "Tabella : "));
    EXPECT_EQ(r.output, "\n" + summary("demo.src", "Output su stampante"));
}

TEST_F(PelorinRun, PrinterWithoutSourceNameFails) {
    auto env = kFixedClock;
    env["DOS_PRN"] = dir.file("printer.out");
    auto r = run({"-p"}, env);
    // The missing name becomes an empty one, and opening it fails with runtime error 2. The source
    // is translated before the printer is used, so no printer file appears.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.standardOutput.find("Runtime error 2"), std::string::npos) << r.standardOutput;
    EXPECT_FALSE(dir.exists("printer.out"));
}

TEST_F(PelorinRun, SyntaxErrorReportsAndWritesNothing) {
    // The program name must be followed by a colon. "DEMO" fills columns 1 to 4, so the semicolon
    // found instead is reported at 1:5.
    dir.write("bad.src", "DEMO;\r\nGRASP;\r\n#");
    dir.write("kept.out", "old contents");
    // One name is new and the other already exists: a failed translation must neither create the
    // first nor empty the second.
    for (std::string out : {"new.out", "kept.out"}) {
        auto r = run({"bad.src", out});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.standardError, "bad.src:1:5: error: Regola r_prog: Atteso : \n");
        // The first newline opens the run and the second opens the error report. The text after
        // the cursor is shorter than the 40-character window, so the excerpt runs to the end of
        // the source.
        EXPECT_EQ(r.standardOutput,
                  "\n\nRegola r_prog: Atteso : \n-- Posizione Nel Testo --\nDEMO"
                  "  <--  (* ERRORE *) -->  ;\r\nGRASP;\r\n#\n");
    }
    EXPECT_FALSE(dir.exists("new.out"));
    EXPECT_EQ(dir.read("kept.out"), "old contents");
}

TEST_F(PelorinRun, MissingFilesAreRuntimeErrors) {
    // Codes follow DOS: 2 for a file not found, 3 for a path not found. A missing folder gives 3
    // for the source and for the output alike.
    auto r = run({"nothing.src", "x.out"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("\nRuntime error 2"), std::string::npos);
    r = run({"nofolder/nothing.src"});
    EXPECT_EQ(r.exitCode, 3);
    r = run({"demo.src", "nofolder/x.out"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.output.find("Runtime error 3"), std::string::npos);
}

TEST_F(PelorinRun, RunningOutOfMemoryIsRuntimeError203) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a very large range of addresses for its shadow memory, far beyond
    // the limit set below.
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
    std::string big = "BIG:\r\n";
    // Two million statements of 10 bytes make a source of about 20 MB, to be translated within
    // 40000 KB of address space.
    for (int i = 0; i < 2000000; ++i) big += "xx := 1;\r\n";
    big += "#";
    dir.write("big.src", big);
    // The limit is set in a shell so that it does not touch the test process. exec then replaces
    // the shell, and the exit code is pelorin's own.
    auto r = runProgram(
        "/bin/sh", {"-c", std::string("ulimit -v 40000; exec ") + PELORIN_BIN + " big.src big.out"},
        dir.path());
    EXPECT_EQ(r.exitCode, 203);
    EXPECT_NE(r.output.find("\nRuntime error 203"), std::string::npos);
    EXPECT_FALSE(dir.exists("big.out"));
#endif
}

TEST_F(PelorinRun, CtrlCEndsTheRunWithExitCode255) {
    // The source is a pipe nobody writes to: pelorin waits in its read until
    // the interrupt comes, and once our end is open it has surely started.
    const std::string fifo = dir.file("wait.src");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        execl(PELORIN_BIN, PELORIN_BIN, fifo.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; 127 then fails the check for 255.
        _exit(127);
    }
    // Opening a FIFO for writing blocks until a reader opens it, so this returns once pelorin has
    // opened its source. Its interrupt handler was installed before that.
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    // Closed only after the child has ended: closing earlier would give its read an end of file
    // and let the run go on without the interrupt.
    close(writer);
    // True only for a process that exited by itself, so death by the default action of SIGINT
    // would fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

TEST_F(PelorinRun, NeverWritesOverItsOwnSource) {
    ASSERT_EQ(symlink("demo.src", dir.file("link.src").c_str()), 0);
    // The folder's own name is needed to build a path that climbs out of it and comes back.
    const std::string folder = dir.path().substr(dir.path().rfind('/') + 1);
    // The same file reached by its own name, a link, a dot path, other letter case and a path
    // through the parent. In the last shape the tables file is the link, and x.out must not appear
    // either.
    const std::vector<std::vector<std::string>> shapes = {
        {"demo.src", "demo.src"},
        {"demo.src", "link.src"},
        {"demo.src", "./demo.src"},
        {"demo.src", "DEMO.SRC"},
        {"demo.src", "../" + folder + "/demo.src"},
        {"-n", "demo.src", "demo.src"},
        {"-n", "demo.src", "x.out", "link.src"},
    };
    for (const auto& args : shapes) {
        auto r = run(args);
        // In each of these shapes the name that leads back to the source is the last one.
        const std::string& output = args[args.size() == 4 ? 3 : args.size() - 1];
        EXPECT_EQ(r.exitCode, 5) << output;
        EXPECT_EQ(r.standardOutput, "\n\nRuntime error 5: the output file is the source file\n");
        EXPECT_EQ(r.standardError, "pelorin: " + output + ": the output file is the source file\n");
        EXPECT_EQ(dir.read("demo.src"), "DEMO:\r\n#");
        EXPECT_FALSE(dir.exists("x.out"));
    }
}

TEST_F(PelorinRun, AScreenThatCannotBeWrittenEndsTheRunWithTheHostsFailure) {
    // Four ways to the screen: the plain translation, the CON file with a listing, the help, and
    // the version line, which does its own error check. Writing to /dev/full fails as on a full
    // disk, hence 39.
    for (std::string args : {"demo.src", "-v demo.src", "-h", "--version"}) {
        auto r = runProgram("/bin/sh",
                            {"-c", std::string("exec ") + PELORIN_BIN + " " + args + " >/dev/full"},
                            dir.path(), kFixedClock);
        EXPECT_EQ(r.exitCode, 39) << args;
        EXPECT_NE(r.standardError.find(": cannot "), std::string::npos) << args;
        EXPECT_TRUE(r.standardError.ends_with(": disk full\n")) << r.standardError;
    }
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// A program whose translation is long enough to be caught while it is written.
std::string longProgram(int statements) {
    std::string text = "LONG:\r\n";
    for (int i = 0; i < statements; ++i) text += "xx := 1;\r\n";
    return text + "#";
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, which then fails the comparison in the
    // caller.
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            // Drops "." and ".." and with them all hidden files, so a leftover whose name starts
            // with a dot would not be seen.
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        }
        closedir(listing);
    }
    // readdir promises no order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PelorinRun, AFullDiskLeavesTheEarlierTranslationWhole) {
    dir.write("long.src", longProgram(20000));
    dir.write("long.kvl", "the earlier translation");
    // The file-size limit stands in for a full disk. runPelorin ignores SIGXFSZ, so the write that
    // crosses the limit fails with an error instead of killing the process, and the run can still
    // tidy up.
    auto r = runProgram(
        "/bin/sh", {"-c", std::string("ulimit -f 64; exec ") + PELORIN_BIN + " long.src long.kvl"},
        dir.path(), kFixedClock);
    EXPECT_EQ(r.exitCode, 39);
    EXPECT_EQ(r.standardError, "pelorin: long.kvl: cannot write: disk full\n");
    EXPECT_EQ(dir.read("long.kvl"), "the earlier translation");
    // No partly written replacement may stay beside the old translation.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"demo.src", "long.kvl", "long.src"}));

    // Listings that follow the translation are added to it, as before.
    r = run({"-nl", "demo.src", "long.kvl"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(dir.read("long.kvl"), minimalTranslation("demo.src") +
                                        fileListing("Subroutine Table") +
                                        fileListing("Label Table"));
}

TEST_F(PelorinRun, CtrlCWhileWritingLeavesTheEarlierTranslationWhole) {
    // The length gives the interrupt time to arrive while the output is still being written: 1.5
    // million statements are about 15 MB of source.
    dir.write("long.src", longProgram(1500000));
    dir.write("long.kvl", "the earlier translation");
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is in place before the fork, so the creation of the new file cannot be missed.
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        // Only the child changes folder; the names given to execl are relative to it.
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        execl(PELORIN_BIN, PELORIN_BIN, "long.src", "long.kvl", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The interrupt comes as soon as the new translation begins to be written.
    bool writing = false;
    // The buffer is read as inotify_event records, so it needs their alignment.
    alignas(inotify_event) char events[4096];
    while (!writing) {
        pollfd p{watch, POLLIN, 0};
        // After 30 seconds without an event, or on an error, the loop gives up with writing still
        // false. The child is killed and waited for before that is asserted.
        if (poll(&p, 1, 30000) <= 0) break;
        const ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // The final dot matters: it matches a new file named after the output with a suffix,
            // not long.kvl itself.
            if (event->len > 0 && std::string(event->name).starts_with("long.kvl.")) writing = true;
            // Records vary in length: a fixed header is followed by len bytes of name, and the
            // next record starts after both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    kill(child, SIGINT);
    close(watch);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(writing);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(dir.read("long.kvl"), "the earlier translation");
    // The handler must have removed the unfinished replacement before the process ended.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"demo.src", "long.kvl", "long.src"}));
}

// Whether process `pid` waits in its open of a FIFO for the other end.
bool waitsForTheOtherEndOfAFifo(pid_t pid) {
    // On Linux this file names the kernel function a process sleeps in. If it cannot be read, the
    // line stays empty and the answer is false.
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return where == "wait_for_partner";
}

TEST_F(PelorinRun, CtrlCWhileWaitingForTheReaderOfAFifoEndsTheRunWithExitCode255) {
    const std::string fifo = dir.file("out.fifo");
    // Nobody reads this FIFO, so pelorin's open for writing blocks, and the interrupt has to end
    // that wait.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testsupport::ChildOptions run;
    run.command = {PELORIN_BIN, "demo.src", "out.fifo"};
    run.directory = dir.path();
    testsupport::ChildProcess pelorin(run);
    bool waiting = false;
    for (int tries = 0; tries < 1000 && !waiting && pelorin.running(); ++tries) {  // 10 s at most
        waiting = waitsForTheOtherEndOfAFifo(pelorin.pid());
        // Serves as the pause between tries, and returns early if the run ends.
        if (!waiting) pelorin.waitForExit(std::chrono::milliseconds(10));
    }
    // A failed expectation lets the test go on, so the child is still interrupted and finished
    // below.
    EXPECT_TRUE(waiting);
    kill(pelorin.pid(), SIGINT);
    const bool endedAtOnce = pelorin.waitForExit(std::chrono::seconds(10));
    // A run that did not end waits on: a reader sets it free.
    const int reader = endedAtOnce ? -1 : open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    pelorin.finish(std::chrono::seconds(10));
    if (reader >= 0) close(reader);
    EXPECT_TRUE(endedAtOnce) << "Ctrl-C did not end the wait for the FIFO's reader";
    EXPECT_EQ(pelorin.exitCode(), 255);
    // The FIFO itself stays: it was there before the run and is not an unfinished replacement.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"demo.src", "out.fifo"}));
}

}  // namespace
}  // namespace pelorin
