#pragma once
// A PC with DOS for tests that run the DOS test tools on the processor: C: is a
// temporary folder, keys are typed in advance, the tool is loaded with its
// command tail and started as a child of DOS's first program.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/emulated/dos/child_starter.h"
#include "platform/emulated/dos/dos.h"
#include "platform/emulated/dos/loader.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/pc.h"
#include "tests/support/run_program.h"

namespace platform::testing {

// Where CMake put the assembled tools.
inline std::filesystem::path dosTestTool(const std::string& name) {
    return std::filesystem::path(DOS_TEST_TOOLS_DIR) / name;
}

struct NoRunner final : dos::ChildStarter {
    dos::ChildRun run(const std::filesystem::path&, const std::string&,
                      const std::filesystem::path&) override {
        return {false, "no runner in this test"};
    }
};

struct ToolMachine {
    ToolMachine() {
        powerOn(pc, {});
        config.driveDirectories[2] = std::filesystem::path(drive.path());
    }

    // Boots DOS (once) and runs the tool file `name` of the tools folder as
    // C:\<as> with `tail`; returns the exit code DOS reports at its end.
    int run(const std::string& name, const std::string& tail = "",
            const std::string& as = "TOOL.EXE") {
        std::filesystem::copy_file(dosTestTool(name), std::filesystem::path(drive.path()) / as,
                                   std::filesystem::copy_options::overwrite_existing);
        boot();
        dos::LoadParameterBlock block;
        std::uint16_t error = dos::loadProgram(*machine, as, block);
        if (error != 0) return -static_cast<int>(error);
        std::uint16_t child = machine->currentPsp;
        pc.memory.writeByte({child, dos::psp::tailLength}, static_cast<std::uint8_t>(tail.size()));
        for (std::size_t i = 0; i < tail.size(); ++i)
            pc.memory.writeByte({child, static_cast<std::uint16_t>(dos::psp::tailText + i)},
                                static_cast<std::uint8_t>(tail[i]));
        pc.memory.writeByte({child, static_cast<std::uint16_t>(dos::psp::tailText + tail.size())},
                            0x0D);
        try {
            dos::enterProgram(*machine, block.initialEntry, block.initialStack, child);
        } catch (const dos::ProgramEnded& ended) {
            return ended.exitCode;
        }
    }

    void boot() {
        if (machine) return;
        machine = std::make_unique<dos::Dos>(pc, keys, starter, config);
        std::uint16_t first = dos::bootDos(*machine);
        dos::resizeMemoryBlock(*machine, first, 0x100);  // room for the tools, as the menu makes
    }

    // The characters of a row of the screen the current video mode shows.
    std::string row(int number) const {
        std::string text;
        std::uint16_t segment = bios::videoSegment(pc);
        for (int column = 0; column < textColumns; ++column)
            text += static_cast<char>(pc.memory.readByte({segment, cellOffset(number, column)}));
        return text;
    }
    std::string screen() const {
        std::string all;
        for (int r = 0; r < textRows; ++r) all += row(r) + "\n";
        return all;
    }
    std::uint8_t attribute(int rowNumber, int column) const {
        return pc.memory.readByte({bios::videoSegment(pc),
                                   static_cast<std::uint16_t>(cellOffset(rowNumber, column) + 1)});
    }

    Pc pc;
    ScriptedKeyboard keys;
    NoRunner starter;
    dos::DosConfig config;
    testsupport::TempDir drive;
    std::unique_ptr<dos::Dos> machine;
};

}  // namespace platform::testing
