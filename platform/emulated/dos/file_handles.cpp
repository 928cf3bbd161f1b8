/*
 * Maps a program's handles to open files in two steps: the job file table in emulated memory gives
 * a byte, and that byte indexes the system entries held here. Several handles may name one entry,
 * so adding, duplicating and inheriting raise its reference count, and closing lowers it. A host
 * file's entry is destroyed with its last reference, which closes the descriptor; the three device
 * entries stay. The standard devices must be opened first, because new files are numbered after
 * them.
 */
#include "platform/emulated/dos/file_handles.h"

#include <unistd.h>

#include "platform/emulated/dos/dos.h"
#include "platform/emulated/dos/psp.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

// The job file table of a PSP: its address and size as the PSP gives them.
struct JobFileTable {
    FarAddress at;
    std::uint16_t size;
};

// Read from emulated memory at each call, so a table that the program has moved or resized is used
// as the PSP now gives it.
JobFileTable tableOf(const Dos& dos, std::uint16_t psp) {
    const RealModeMemory& memory = dos.pc.memory;
    return {memory.readFarPointer(psp::field(psp, psp::handlePointer)),
            memory.readWord(psp::field(psp, psp::handleCount))};
}

std::uint8_t entryOf(const Dos& dos, JobFileTable table, std::uint16_t handle) {
    // A handle past the table reads as closed, so callers need no range check of their own before
    // a lookup.
    if (handle >= table.size) return closedHandle;
    return dos.pc.memory.readByte(advance(table.at, handle));
}

// Null for a freed slot and for FFh too: addHandle never gives out number 255, so the vector never
// grows that long.
OpenFile* entry(Dos& dos, std::uint8_t number) {
    auto& entries = dos.services.files.entries;
    if (number >= entries.size()) return nullptr;
    return entries[number].get();
}

void release(Dos& dos, std::uint8_t number) {
    OpenFile* file = entry(dos, number);
    // The count drops before the device test, so device entries are counted as well but survive at
    // 0.
    if (file == nullptr || --file->references > 0 || number <= printerEntry) return;
    dos.services.files.entries[number].reset();
}

}  // namespace

OpenFile::~OpenFile() {
    if (fd >= 0) ::close(fd);
    if (printerJob) printerJob->close();
}

void openStandardDevices(FileTable& table) {
    table.entries.clear();
    // The order fixes the entry numbers: AUX 0, CON 1, PRN 2, as the constants in the header
    // expect.
    for (DeviceName device : {DeviceName::aux, DeviceName::console, DeviceName::printer}) {
        auto file = std::make_unique<OpenFile>();
        file->device = device;
        file->dosName = device == DeviceName::aux       ? "AUX"
                        : device == DeviceName::console ? "CON"
                                                        : "PRN";
        table.entries.push_back(std::move(file));
    }
}

OpenFile* fileOfHandle(Dos& dos, std::uint16_t handle) {
    return entry(dos, entryOf(dos, tableOf(dos, dos.currentPsp), handle));
}

// Takes the lowest closed handle and the first free entry. On failure nothing has been written to
// either table, and `file` is destroyed with the parameter, which closes its descriptor.
int addHandle(Dos& dos, std::unique_ptr<OpenFile> file) {
    JobFileTable table = tableOf(dos, dos.currentPsp);
    std::uint16_t handle = 0;
    while (handle < table.size && entryOf(dos, table, handle) != closedHandle) ++handle;
    if (handle == table.size) return -kDosTooManyOpenFiles;
    auto& entries = dos.services.files.entries;
    // The search starts at 3, past the devices. With entries 0 to 3 in use and 4 freed, 4 is used
    // again; the vector grows only when no slot is free.
    std::size_t number = printerEntry + 1;
    while (number < entries.size() && entries[number]) ++number;
    // 255 would read as the closed mark in the job file table, so 254 is the highest number.
    if (number >= closedHandle) return -kDosTooManyOpenFiles;
    if (number == entries.size()) entries.emplace_back();
    file->references = 1;
    entries[number] = std::move(file);
    dos.pc.memory.writeByte(advance(table.at, handle), static_cast<std::uint8_t>(number));
    return handle;
}

int closeHandle(Dos& dos, std::uint16_t handle) {
    JobFileTable table = tableOf(dos, dos.currentPsp);
    std::uint8_t number = entryOf(dos, table, handle);
    if (entry(dos, number) == nullptr) return kDosInvalidHandle;
    release(dos, number);
    dos.pc.memory.writeByte(advance(table.at, handle), closedHandle);
    return 0;
}

// Both handles then name one entry and so share its descriptor, and with it the file position.
// Errors come back negative because 0 and up are handles.
int duplicateHandle(Dos& dos, std::uint16_t handle) {
    JobFileTable table = tableOf(dos, dos.currentPsp);
    std::uint8_t number = entryOf(dos, table, handle);
    OpenFile* file = entry(dos, number);
    if (file == nullptr) return -kDosInvalidHandle;
    std::uint16_t copy = 0;
    while (copy < table.size && entryOf(dos, table, copy) != closedHandle) ++copy;
    if (copy == table.size) return -kDosTooManyOpenFiles;
    ++file->references;
    dos.pc.memory.writeByte(advance(table.at, copy), number);
    return copy;
}

int forceDuplicate(Dos& dos, std::uint16_t handle, std::uint16_t target) {
    JobFileTable table = tableOf(dos, dos.currentPsp);
    std::uint8_t number = entryOf(dos, table, handle);
    OpenFile* file = entry(dos, number);
    if (file == nullptr || target >= table.size) return kDosInvalidHandle;
    // This must come before the close: closing the target would also close the source, and could
    // destroy the entry that `file` points to.
    if (target == handle) return 0;
    if (entry(dos, entryOf(dos, table, target)) != nullptr) closeHandle(dos, target);
    ++file->references;
    dos.pc.memory.writeByte(advance(table.at, target), number);
    return 0;
}

// The child's PSP must already hold its table's address and size. Handles keep their numbers;
// those closed in the parent, beyond its table or marked noInherit are written as closed. Each one
// passed on adds a reference, so the file outlives whichever program closes it first.
void inheritHandles(Dos& dos, std::uint16_t parentPsp, std::uint16_t childPsp) {
    JobFileTable parent = tableOf(dos, parentPsp);
    JobFileTable child = tableOf(dos, childPsp);
    for (std::uint16_t handle = 0; handle < child.size; ++handle) {
        std::uint8_t number = entryOf(dos, parent, handle);
        OpenFile* file = entry(dos, number);
        if (file == nullptr || file->noInherit) number = closedHandle;
        else ++file->references;
        dos.pc.memory.writeByte(advance(child.at, handle), number);
    }
}

// Works on the given PSP, which need not be the running one. Slots are marked closed as they are
// released, so a second call drops no reference twice.
void closeAllHandles(Dos& dos, std::uint16_t psp) {
    JobFileTable table = tableOf(dos, psp);
    for (std::uint16_t handle = 0; handle < table.size; ++handle) {
        std::uint8_t number = entryOf(dos, table, handle);
        if (entry(dos, number) == nullptr) continue;
        release(dos, number);
        dos.pc.memory.writeByte(advance(table.at, handle), closedHandle);
    }
}

}  // namespace platform::dos
