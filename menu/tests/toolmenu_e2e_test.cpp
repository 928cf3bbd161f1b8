// Runs build/bin/toolmenu in tmux at 80 x 25, as a user would, with the fixture
// message file: with stub tools and a runner that records what the tools get,
// and with the DOS test tools run on the built-in processor (DOS_RUNNER unset).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "menu/launch_table.h"
#include "menu/menu_screen.h"
#include "menu/tests/menu_machine.h"
#include "tests/support/run_program.h"

namespace toolmenu::testing {
namespace {

// Single quotes keep $? and $(...) from being expanded by the shell that starts tmux, so the shell
// in the pane expands them later. The text itself must hold no single quote, as that would end the
// quoting early.
std::string shellQuoted(const std::string& text) {
    return "'" + text + "'";
}

// Gives the command's standard output. Its exit status is dropped, so a command that fails shows
// up as empty or partial text, and callers have to test for that.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// The command's output without the line end after it.
std::string outputLine(const std::string& command) {
    std::string output = commandOutput(command);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a work directory and a tmux server of its own. SetUp fills the directory and
// calls start(); the test then types keys and polls the captured screen, since the menu runs in
// another process and answers in its own time. Derived fixtures replace SetUp to choose other
// tools or another runner, and keep the rest.
class ToolmenuInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, so
        // the members must be usable without a session.
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        work.write("MSGMENU.TXT",
                   fileContents(std::string(MENU_TEST_DIR) + "/fixture/MSGMENU.TXT"));
        // The program left out lets a test choose a tool that cannot be found.
        for (const LaunchEntry& tool : launchTable)
            if (tool.programFile != "miret.exe")  // one tool is nowhere
                work.write(std::string(tool.programFile), stubTool(tool.pspDistance));
        start("DOS_RUNNER=" + std::string(MENU_TEST_DIR) +
              "/recording_runner.sh TOOL_RECORD=" + work.file("record.txt"));
    }
    // Starts toolmenu in a new tmux session with the extra environment variables.
    void start(const std::string& environment) {
        static int sessions = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for the sessions within one of them, so no two share a server.
        socket = "toolmenu-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        // After the exit code, whether the terminal has its line editing back.
        std::string program = "env TERM=xterm " + environment + " " + TOOLMENU_PATH +
                              "; echo EXIT=$? $(stty -a | grep -o -e -icanon -e icanon); sleep 60";
        // The session starts detached in the work directory, where the message file and the tools
        // are. The sleep at the end of the command keeps the pane open after the menu has ended,
        // so that the EXIT line can still be captured.
        std::system((tmux() + "new-session -d -x 80 -y 25 -c " + shellQuoted(work.path()) + " " +
                     shellQuoted(program))
                        .c_str());
        // If the server did not start, the output is empty and atoi gives 0, which TearDown takes
        // as nothing to stop.
        serverPid = std::atoi(commandOutput(tmux() + "display-message -p '#{pid}'").c_str());
        socketPath = outputLine(tmux() + "display-message -p '#{socket_path}'");
    }
    // The test's own tmux server, stopped by its process id.
    void TearDown() override {
        // The test for a positive id matters: kill with process id 0 would send the signal to the
        // test's own process group.
        if (serverPid > 0) kill(serverPid, SIGTERM);
        if (!socketPath.empty()) unlink(socketPath.c_str());
    }

    // The empty configuration keeps the user's tmux settings out of the test, and -L names a
    // separate server, so the user's own sessions are not touched.
    std::string tmux() const { return "tmux -f /dev/null -L " + socket + " "; }
    pid_t serverPid = 0;
    std::string socketPath;
    std::vector<std::string> screen() const {
        std::vector<std::string> rows;
        std::string all = commandOutput(tmux() + "capture-pane -p");
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find('\n', at);
            // A last row without a line end runs to the end of the text; the next start then lies
            // past the end and the loop stops.
            if (end == std::string::npos) end = all.size();
            rows.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        // Gives exactly 25 rows however many lines came back, so tests may index up to rows[24].
        rows.resize(25);
        return rows;
    }
    // Waits, for at most ten seconds, until the screen shows `text`.
    bool waitFor(const std::string& text) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The text must stand within one row, because rows are searched one by one.
            for (const std::string& row : screen())
                if (row.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The runner writes its record some time after the choice is typed, so this polls until the
    // file has content. After ten seconds it returns whatever is there, possibly an empty string,
    // which the caller has to check.
    std::string recordWhenWritten() const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && work.read("record.txt").empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return work.read("record.txt");
    }
    // With -l the text is sent letter by letter and not looked up as a key name; Enter has to be
    // sent on its own without -l. An empty text therefore sends just Enter.
    void type(const std::string& text) const {
        std::system((tmux() + "send-keys -l " + shellQuoted(text)).c_str());
        std::system((tmux() + "send-keys Enter").c_str());
    }
    // Without -l, so names such as "C-c" and "Space" stand for keys, and no Enter follows.
    void press(const std::string& key) const { std::system((tmux() + "send-keys " + key).c_str()); }
    // SIGTERM to toolmenu itself, the child of the pane's shell.
    void terminateMenu() const {
        // The pane's process is the shell, which stays because more commands follow the menu. env
        // replaces itself with toolmenu, so the shell's child is the menu itself.
        const std::string pane = outputLine(tmux() + "display-message -p '#{pane_pid}'");
        const std::string menuPid = outputLine("pgrep -P " + pane);
        // A failed ASSERT leaves just this helper; the calling test goes on to its next line.
        ASSERT_FALSE(menuPid.empty());
        std::system(("kill -TERM " + menuPid).c_str());
    }
    // After a tool: the menu's later screen, and choice 0 ends it well.
    void backInTheMenuChoiceZeroEnds() const {
        ASSERT_TRUE(waitFor("FIXTURE LATER TITLE")) << shown();
        type("0");
        ASSERT_TRUE(waitFor("EXIT=0")) << shown();
    }
    std::string shown() const {
        std::string all;
        for (const std::string& row : screen()) all += row + "\n";
        return all;
    }

    testsupport::TempDir work;
    std::string socket;
};

TEST_F(ToolmenuInTmux, ShowsTheFirstScreenWithItsFrame) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    std::vector<std::string> rows = screen();
    // Two corners and 78 lines between them fill the 80 columns.
    EXPECT_EQ(
        rows[0], "╔" + [] {
            std::string s;
            for (int i = 0; i < 78; ++i) s += "═";
            return s;
        }() + "╗");
    // find() counts bytes. The title is at column 20, but the one-column frame character before it
    // has 3 bytes in UTF-8, so the position is 20 + 2 = 22.
    EXPECT_EQ(rows[3].find("FIXTURE FIRST TITLE"), 20u + 2u) << "the frame's ║ takes 3 bytes";
    EXPECT_NE(rows[5].find(bannerLine), std::string::npos);
    EXPECT_NE(rows[9].find("Fixture menu line 01"), std::string::npos);
    // The first three bytes are the one corner character.
    EXPECT_EQ(rows[24].substr(0, 3), "╚");
}

TEST_F(ToolmenuInTmux, EntriesThenALaunchPassesTheTailAndRedraws) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("6");
    ASSERT_TRUE(waitFor("Entry three:")) << shown();
    // The three entries are taken in order: entry one, entry two, entry three.
    type("prog.src");
    type("fast");
    type("2");
    ASSERT_TRUE(waitFor("Entry two:fast")) << shown();
    EXPECT_TRUE(waitFor("Entry one:prog.src")) << shown();
    type("3");
    std::string record = recordWhenWritten();
    // The tail is 25 characters: " L ", then entry one padded to its 15 cells ("prog.src" and 7
    // blanks), then entry three in 2 cells ("2" and a blank), then 5 blanks. Entry two, "fast", is
    // not passed to this tool. The work directory after it is where the tool runs.
    EXPECT_NE(record.find("/tarso.exe\n[ L prog.src       2      ]\n" + work.path()),
              std::string::npos)
        << record;
    EXPECT_TRUE(waitFor("FIXTURE LATER TITLE")) << shown();
}

TEST_F(ToolmenuInTmux, AToolThatIsNowhereShowsItsRecordAndChoiceZeroEnds) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("5");
    ASSERT_TRUE(waitFor("Fixture MIRET nowhere")) << shown();
    // A missing tool is told by a message record and does not bring up the DOS error question.
    EXPECT_EQ(shown().find("Abort"), std::string::npos);
    type("0");
    ASSERT_TRUE(waitFor("EXIT=0")) << shown();
    EXPECT_EQ(shown().find("FIXTURE"), std::string::npos) << "the screen is cleared";
    // The runner was never started, so it left no record.
    EXPECT_TRUE(work.read("record.txt").empty());
}

// A runner that takes its time: the menu's screen stays while it runs, and
// SIGTERM to the menu ends it too.
class ToolmenuWithASlowRunner : public ToolmenuInTmux {
  protected:
    // Does not call the base SetUp, which would already start a session with the recording runner.
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        work.write("MSGMENU.TXT",
                   fileContents(std::string(MENU_TEST_DIR) + "/fixture/MSGMENU.TXT"));
        work.write("velin.exe", stubTool(0x19));
        // The script writes its own process id and then turns into sleep through exec, so the id
        // in the record stays that of the process the test watches.
        work.write("slow_runner.sh", "#!/bin/sh\necho $$ > \"$TOOL_RECORD\"\nexec sleep 30\n");
        // The runner is started directly and not through a shell, so the file itself must be
        // executable.
        std::system(("chmod +x " + work.file("slow_runner.sh")).c_str());
        start("DOS_RUNNER=" + work.file("slow_runner.sh") +
              " TOOL_RECORD=" + work.file("record.txt"));
    }
    bool processEnds(const std::string& pid) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Signal 0 sends nothing; kill just reports whether the process is still there.
            if (std::system(("kill -0 " + pid + " 2>/dev/null").c_str()) != 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(ToolmenuWithASlowRunner, KeepsTheMenuOnTheScreenAndSigtermEndsTheRunnerToo) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("1");
    // Waiting for the record first makes sure that the runner is running before the screen is
    // checked and the menu is ended.
    std::string runner = recordWhenWritten();
    ASSERT_FALSE(runner.empty());
    // Takes off the line end that echo wrote, as the id is put into the middle of a shell command
    // later.
    runner.erase(runner.find_last_not_of("\n") + 1);
    EXPECT_TRUE(waitFor("Fixture loading")) << "record 14 stays while the tool runs\n" << shown();
    EXPECT_NE(shown().find("FIXTURE FIRST TITLE"), std::string::npos) << shown();
    terminateMenu();
    // 143 is 128 + 15, the shell's code for a program ended by SIGTERM. If line editing were still
    // off, the line would read "EXIT=143 -icanon" and not match.
    EXPECT_TRUE(waitFor("EXIT=143 icanon")) << "the terminal restored\n" << shown();
    EXPECT_TRUE(processEnds(runner)) << "the runner " << runner << " is still running";
}

// The DOS test tools as the menu's tools, run on the PC's processor.
class ToolmenuRunsToolsInTmux : public ToolmenuInTmux {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        work.write("MSGMENU.TXT",
                   fileContents(std::string(MENU_TEST_DIR) + "/fixture/MSGMENU.TXT"));
        // Test programs are copied under the names of the menu's tools, so the menu's choices
        // start them without any change to the launch table.
        auto tool = [](const std::string& name) {
            return fileContents(std::string(DOS_TEST_TOOLS_DIR) + "/" + name);
        };
        work.write("velin.exe", tool("tail.exe"));
        work.write("korba.exe", tool("tail_korba.exe"));
        work.write("miret.exe", tool("loop.exe"));
        work.write("tarso.exe", tool("divide.exe"));
        // No runner is named, so the programs are run by the built-in processor.
        start("");
    }
};

TEST_F(ToolmenuRunsToolsInTmux, AToolShowsItsScreenTakesKeysAndTheMenuComesBack) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("6");
    ASSERT_TRUE(waitFor("Entry three:")) << shown();
    type("prog.src");
    // Entries two and three are left blank with Enter alone.
    type("");
    type("");
    ASSERT_TRUE(waitFor("Entry one:prog.src")) << shown();
    type("1");
    // Unlike the tail in the recording test, this one starts with the entry itself and has no
    // letter before it.
    ASSERT_TRUE(waitFor("Tail:[prog.src")) << shown();
    EXPECT_TRUE(waitFor("Type a line:")) << shown();
    EXPECT_NE(shown().find("prog.src"), std::string::npos);
    type("hello");
    ASSERT_TRUE(waitFor("You typed: hello")) << shown();
    ASSERT_TRUE(waitFor("Press a key to return.")) << shown();
    // One key without Enter, as an Enter would be a second key after the one the tool waits for.
    press("x");
    backInTheMenuChoiceZeroEnds();
}

TEST_F(ToolmenuRunsToolsInTmux, CtrlCEndsAToolThatNeverEnds) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("5");
    ASSERT_TRUE(waitFor("Looping until Ctrl-Break")) << shown();
    // Sent as a key to the terminal, not as a signal to the process, so it takes the same way as a
    // user's Ctrl-C.
    press("C-c");
    ASSERT_TRUE(waitFor("was ended by Ctrl-Break.")) << shown();
    press("x");
    backInTheMenuChoiceZeroEnds();
}

// Here the tool runs inside the menu's process, so there is no runner to watch as in the slow
// runner's test; the exit code and the terminal state are what is checked.
TEST_F(ToolmenuRunsToolsInTmux, SigtermWhileAToolRunsEndsTheMenuAndRestoresTheTerminal) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("5");
    ASSERT_TRUE(waitFor("Looping until Ctrl-Break")) << shown();
    terminateMenu();
    EXPECT_TRUE(waitFor("EXIT=143 icanon")) << shown();
}

TEST_F(ToolmenuRunsToolsInTmux, AFaultShowsAMessageAtTheFootAndTheMenuComesBack) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("7");
    ASSERT_TRUE(waitFor("C:\\TARSO.EXE stopped: divide error")) << shown();
    // Row 24 is the last of the 25, where the message has to stand.
    EXPECT_NE(screen()[24].find("Press any key to return."), std::string::npos) << shown();
    press("Space");
    backInTheMenuChoiceZeroEnds();
}

}  // namespace
}  // namespace toolmenu::testing
