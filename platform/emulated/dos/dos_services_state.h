#pragma once
// What DOS keeps between the calls of a running program: open files, the disk
// transfer area, the current directories, the programs started with function
// 4Bh that wait for their child, and the last error and return code.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/dos/dos_config.h"
#include "platform/emulated/dos/file_handles.h"
#include "platform/emulated/pc/far_callbacks.h"

namespace platform::dos {

// A program that started a child with function 4Bh/00h: its registers as its
// call returns, to be given back when the child ends.
struct WaitingParent {
    Registers registers;
    std::uint16_t childPsp = 0;
    FarAddress dta;
};

struct ExtendedError {
    std::uint16_t code = 0;
    std::uint8_t errorClass = 0, action = 0, locus = 0;
};

struct DosServiceState {
    FileTable files;
    FarAddress dta;
    // Per drive: the current directory without drive and leading backslash.
    std::array<std::string, driveCount> currentDirectories;
    std::vector<WaitingParent> waitingParents;
    std::uint8_t returnCode = 0;       // function 4Dh: AL
    std::uint8_t terminationType = 0;  // AH: 0 normal, 1 Ctrl-C, 2 critical error
    ExtendedError lastError;
    bool breakChecking = false;
    bool verifyWrites = false;
    // The scan code that a character read gives after the 0 of an extended key.
    std::optional<std::uint8_t> pendingScanCode;
    // The rest of a line read from CON through a handle.
    std::string consoleLine;
    // The host folders of searches (find first/next), numbered in the DTA.
    std::vector<std::filesystem::path> searchFolders;
    // The host files of open file control blocks, numbered in their reserved bytes.
    std::vector<std::filesystem::path> fcbFiles;
    // The routine that country information names for upper-casing characters
    // above 7Fh: it leaves them as they are.
    FarAddress caseMapRoutine;
    // Set date and time move DOS's clock against the host's.
    std::chrono::seconds clockOffset{0};
};

}  // namespace platform::dos
