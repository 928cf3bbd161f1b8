// Drives and directories: select and query the drive (0Eh, 19h), make, remove
// and change directories (39h-3Bh), the current directory (47h), free space (36h).

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/emulated/dos/dos_names.h"
#include "platform/emulated/dos/file_times.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

// A folder named by the program, which must exist (or, to make it, not exist).
std::variant<NamedFile, int> folderNamed(Dos& dos, const Registers& r) {
    auto named = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    if (auto* file = std::get_if<NamedFile>(&named); file && file->device != DeviceName::none)
        return int{kDosPathNotFound};
    return named;
}

bool isFolder(const NamedFile& target) {
    HostEntryInfo info;
    return target.location.exists && hostEntryInfo(target.location.path, info) &&
           (info.attributes & directoryAttribute) != 0;
}

void makeDirectory(Dos& dos, Registers& r) {
    auto named = folderNamed(dos, r);
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (target.location.exists || target.path.parts.empty()) return fail(dos, r, kDosAccessDenied);
    if (::mkdir(target.location.path.c_str(), 0777) != 0)
        return fail(dos, r, dosErrorFromErrno(errno, FileOperation::write));
    succeed(r);
}

bool isCurrentDirectoryOfItsDrive(const Dos& dos, const DosPath& path) {
    const std::string& current = dos.services.currentDirectories[path.drive];
    std::string text = path.text();
    return current == text || current.rfind(text + "\\", 0) == 0;
}

void removeDirectory(Dos& dos, Registers& r) {
    auto named = folderNamed(dos, r);
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (target.path.parts.empty() || !isFolder(target)) return fail(dos, r, kDosPathNotFound);
    if (isCurrentDirectoryOfItsDrive(dos, target.path)) return fail(dos, r, kDosCurrentDirectory);
    if (::rmdir(target.location.path.c_str()) != 0)
        return fail(dos, r, kDosAccessDenied);  // not empty, as DOS says it
    succeed(r);
}

void changeDirectory(Dos& dos, Registers& r) {
    auto named = folderNamed(dos, r);
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (!isFolder(target)) return fail(dos, r, kDosPathNotFound);
    dos.services.currentDirectories[target.path.drive] = target.path.text();
    succeed(r);
}

// 47h: the current directory of drive DL (0 the current one) at DS:SI, 64
// bytes at most, without drive and leading backslash.
void currentDirectory(Dos& dos, Registers& r) {
    std::optional<int> drive = numberedDrive(dos, r.dl());
    if (!drive) return fail(dos, r, kDosInvalidDrive);
    std::string text = dos.services.currentDirectories[*drive].substr(0, 63);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    dos.pc.memory.write({r.ds, r.si}, bytes);
    r.ax = 0x0100;
    succeed(r);
}

// 36h: clusters of 32 KiB (64 sectors of 512 bytes), at most 65,535 of them,
// as the largest disk of DOS reports itself.
void freeSpace(Dos& dos, Registers& r) {
    int drive = r.dl() == 0 ? dos.currentDrive : r.dl() - 1;
    auto directory = driveDirectory(dos, drive);
    struct statvfs space {};
    if (!directory || statvfs(directory->c_str(), &space) != 0) {
        r.ax = 0xFFFF;
        return;
    }
    constexpr std::uint64_t clusterBytes = 64 * 512;
    auto clusters = [&](std::uint64_t blocks) {
        return static_cast<std::uint16_t>(
            std::min<std::uint64_t>(blocks * space.f_frsize / clusterBytes, 0xFFFF));
    };
    r.ax = 64;
    r.bx = clusters(space.f_bavail);
    r.cx = 512;
    r.dx = clusters(space.f_blocks);
}

}  // namespace

bool serveDirectories(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x0E:
            r.setAl(static_cast<std::uint8_t>(selectDrive(dos, r.dl())));
            return true;
        case 0x19:
            r.setAl(static_cast<std::uint8_t>(currentDrive(dos)));
            return true;
        case 0x36:
            freeSpace(dos, r);
            return true;
        case 0x39:
            makeDirectory(dos, r);
            return true;
        case 0x3A:
            removeDirectory(dos, r);
            return true;
        case 0x3B:
            changeDirectory(dos, r);
            return true;
        case 0x47:
            currentDirectory(dos, r);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::dos
