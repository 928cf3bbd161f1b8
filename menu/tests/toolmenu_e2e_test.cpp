// Runs build/bin/toolmenu in tmux at 80 x 25, as a user would, with the fixture
// message file, stub tools and a runner that records what the tools get.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "menu/launch_table.h"
#include "menu/menu_screen.h"
#include "menu/tests/menu_machine.h"
#include "tests/support/run_program.h"

namespace toolmenu::testing {
namespace {

std::string shellQuoted(const std::string& text) {
    return "'" + text + "'";
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

class ToolmenuInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        std::ifstream fixture(std::string(MENU_TEST_DIR) + "/fixture/MSGMENU.TXT",
                              std::ios::binary);
        work.write("MSGMENU.TXT", std::string(std::istreambuf_iterator<char>(fixture), {}));
        for (const LaunchEntry& tool : launchTable)
            if (tool.programFile != "miret.exe")  // one tool is nowhere
                work.write(std::string(tool.programFile), stubTool(tool.pspDistance));
        static int sessions = 0;
        socket = "toolmenu-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        std::string program = "env TERM=xterm DOS_RUNNER=" + std::string(MENU_TEST_DIR) +
                              "/recording_runner.sh TOOL_RECORD=" + work.file("record.txt") + " " +
                              TOOLMENU_PATH + "; echo EXIT=$?; sleep 60";
        std::system((tmux() + "new-session -d -x 80 -y 25 -c " + shellQuoted(work.path()) + " " +
                     shellQuoted(program))
                        .c_str());
    }
    void TearDown() override {
        if (!socket.empty()) std::system((tmux() + "kill-server 2>/dev/null").c_str());
    }

    std::string tmux() const { return "tmux -f /dev/null -L " + socket + " "; }
    std::vector<std::string> screen() const {
        std::vector<std::string> rows;
        std::string all = commandOutput(tmux() + "capture-pane -p");
        for (std::size_t at = 0; at < all.size();) {
            std::size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            rows.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        rows.resize(25);
        return rows;
    }
    // Waits, for at most ten seconds, until the screen shows `text`.
    bool waitFor(const std::string& text) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& row : screen())
                if (row.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string recordWhenWritten() const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && work.read("record.txt").empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return work.read("record.txt");
    }
    void type(const std::string& text) const {
        std::system((tmux() + "send-keys -l " + shellQuoted(text)).c_str());
        std::system((tmux() + "send-keys Enter").c_str());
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
    EXPECT_EQ(
        rows[0], "╔" + [] {
            std::string s;
            for (int i = 0; i < 78; ++i) s += "═";
            return s;
        }() + "╗");
    EXPECT_EQ(rows[3].find("FIXTURE FIRST TITLE"), 20u + 2u) << "the frame's ║ takes 3 bytes";
    EXPECT_NE(rows[5].find(bannerLine), std::string::npos);
    EXPECT_NE(rows[9].find("Fixture menu line 01"), std::string::npos);
    EXPECT_EQ(rows[24].substr(0, 3), "╚");
}

TEST_F(ToolmenuInTmux, EntriesThenALaunchPassesTheTailAndRedraws) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("6");
    ASSERT_TRUE(waitFor("Entry three:")) << shown();
    type("prog.src");
    type("fast");
    type("2");
    ASSERT_TRUE(waitFor("Entry two:fast")) << shown();
    EXPECT_TRUE(waitFor("Entry one:prog.src")) << shown();
    type("3");
    std::string record = recordWhenWritten();
    EXPECT_NE(record.find("/tarso.exe\n[ L prog.src       2      ]\n" + work.path()),
              std::string::npos)
        << record;
    EXPECT_TRUE(waitFor("FIXTURE LATER TITLE")) << shown();
}

TEST_F(ToolmenuInTmux, AToolThatIsNowhereShowsItsRecordAndChoiceZeroEnds) {
    ASSERT_TRUE(waitFor("FIXTURE FIRST TITLE")) << shown();
    type("5");
    ASSERT_TRUE(waitFor("Fixture MIRET nowhere")) << shown();
    EXPECT_EQ(shown().find("Abort"), std::string::npos);
    type("0");
    ASSERT_TRUE(waitFor("EXIT=0")) << shown();
    EXPECT_EQ(shown().find("FIXTURE"), std::string::npos) << "the screen is cleared";
    EXPECT_TRUE(work.read("record.txt").empty());
}

}  // namespace
}  // namespace toolmenu::testing
