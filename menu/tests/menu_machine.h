#pragma once
// An emulated PC with DOS and the menu on it, for tests: drives are temporary
// folders, keys are typed in advance, started tools are recorded (as if
// DOS_RUNNER named a command; reset dosConfig.runner to run them on the processor).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "menu/tool_menu.h"
#include "platform/emulated/dos/child_starter.h"
#include "platform/emulated/dos/dos.h"
#include "platform/emulated/pc/keyboard.h"
#include "platform/emulated/pc/pc.h"
#include "tests/support/run_program.h"

namespace toolmenu::testing {

struct RecordingStarter final : platform::dos::ChildStarter {
    struct Run {
        std::filesystem::path program;
        std::string tail;
        std::filesystem::path workingDirectory;
    };
    std::vector<Run> runs;
    platform::dos::ChildRun outcome;
    platform::dos::ChildRun run(const std::filesystem::path& program, const std::string& tail,
                                const std::filesystem::path& workingDirectory) override {
        runs.push_back({program, tail, workingDirectory});
        return outcome;
    }
};

// The message file of the tests: record k reads "Record kk" and is blank
// padded; the printed records are short labels ending in "$".
std::string testMessageFile(int records = recordCount);
std::string messageRecord(int k);

// The smallest tool file whose initial code segment lies `pspDistance`
// paragraphs after its PSP.
std::string stubTool(std::uint16_t pspDistance, std::uint16_t minimumAllocation = 0x10);

struct MenuMachine {
    explicit MenuMachine(platform::PcConfig pcConfig = {});

    // The host folder of a drive, made on first use (0 is A:).
    std::filesystem::path drive(int number);
    void writeFile(int driveNumber, const std::string& name, const std::string& contents);

    // Boots DOS and runs the menu until it ends; returns the exit code.
    int run();

    std::string text(int row, int column, int count) const;  // characters of the shown screen
    std::uint8_t attribute(int row, int column) const;
    std::string screen() const;  // all 25 rows, one line each
    // What the screen showed when the program last waited for a key.
    std::string shownAtLastRead(int row, int column, int count) const;
    std::string screenAtLastRead;

    platform::Pc pc;
    platform::ScriptedKeyboard keys;
    RecordingStarter starter;
    platform::dos::DosConfig dosConfig;
    std::unique_ptr<platform::dos::Dos> dos;
    std::unique_ptr<ToolMenu> menu;
    std::vector<int> loadDrives;  // the drive of every load call

  private:
    std::vector<std::unique_ptr<testsupport::TempDir>> folders_;
};

}  // namespace toolmenu::testing
