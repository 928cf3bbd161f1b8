#pragma once
// File handles. Each program's PSP holds its job file table: for each handle
// the number of an entry of DOS's one system file table, or FFh when closed.
// Entries 0, 1 and 2 are the devices AUX, CON and PRN that handles 0-4 of
// every new PSP name; the others are files opened on the host, shared by the
// handles that duplicates and child programs hold, and closed with the last.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/dos/dos_names.h"
#include "platform/host/files/dos_file.h"

namespace platform::dos {

struct Dos;

struct OpenFile {
    DeviceName device = DeviceName::none;  // none: a host file
    int fd = -1;
    std::unique_ptr<DosFile> printerJob;  // PRN, opened at its first write
    std::string dosName;
    int drive = 0;
    std::uint8_t accessMode = 2;  // 0 read, 1 write, 2 both
    bool binary = false;          // a device read and written without editing (IOCTL 01h)
    bool written = false;
    bool noInherit = false;  // opened with bit 7 of the mode: child programs do not get it
    int references = 0;

    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();
};

struct FileTable {
    std::vector<std::unique_ptr<OpenFile>> entries;
};

inline constexpr std::uint8_t closedHandle = 0xFF;
inline constexpr int auxEntry = 0, consoleEntry = 1, printerEntry = 2;

// The devices AUX, CON and PRN at entries 0-2; called at boot.
void openStandardDevices(FileTable& table);

// The entry behind a handle of the running program, or null.
OpenFile* fileOfHandle(Dos& dos, std::uint16_t handle);

// A new handle of the running program for `file`, or -4 (too many open files).
int addHandle(Dos& dos, std::unique_ptr<OpenFile> file);
// 0 or the DOS error.
int closeHandle(Dos& dos, std::uint16_t handle);
// Function 45h: a new handle for the same entry, or minus the DOS error.
int duplicateHandle(Dos& dos, std::uint16_t handle);
// Function 46h: `target` becomes a copy of `handle`, closing what it held.
int forceDuplicate(Dos& dos, std::uint16_t handle, std::uint16_t target);

// A child program inherits its parent's handles; an ending one closes its own.
void inheritHandles(Dos& dos, std::uint16_t parentPsp, std::uint16_t childPsp);
void closeAllHandles(Dos& dos, std::uint16_t psp);

}  // namespace platform::dos
