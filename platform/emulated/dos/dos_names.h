#pragma once
// DOS file names on the host: a path such as "A:\TOOLS\DATA.TXT" or
// "data.txt" (relative to the drive's current directory) is found in the
// drive's host directory, each part matched without regard to case. DOS names
// have a base of at most 8 characters and an extension of at most 3; longer
// parts are cut, as DOS cuts them, and new files get names in capitals. Host
// entries whose names no DOS name can spell are not seen.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::dos {

struct Dos;

struct DosPath {
    int drive = 0;
    std::vector<std::string> parts;  // from the root, in capitals
    // "NAME.EXT" of the last part, or "" for the root.
    std::string name() const { return parts.empty() ? std::string{} : parts.back(); }
    std::string text() const;  // "SUB\FILE.TXT", no drive, no leading backslash
};

// The path, or a DOS error: 15 no such drive, 3 a bad path.
std::variant<DosPath, int> parseDosPath(const Dos& dos, std::string_view text);

enum class DeviceName { none, console, printer, aux, nul };
// CON, PRN, LPT1-3, AUX, COM1-4 and NUL, in any directory, with any extension.
DeviceName deviceNamed(std::string_view name);

struct HostLocation {
    std::filesystem::path path;  // the entry, or where a new one would go
    bool exists = false;
};
// Where the path is on the host; a missing folder on the way is error 3, a
// drive without a disk error 21.
std::variant<HostLocation, int> locateOnHost(const Dos& dos, const DosPath& path);

// A name that a program passed: a device, or a place on the host.
struct NamedFile {
    DosPath path;
    DeviceName device = DeviceName::none;
    HostLocation location;  // for a device: nothing
};
std::variant<NamedFile, int> resolveName(const Dos& dos, std::string_view name);

// The DOS spelling of a host entry's name ("NAME.EXT" in capitals), or nothing.
std::optional<std::string> dosNameOf(std::string_view hostName);

// A name in the 11-character form of a directory entry: base padded to 8,
// extension to 3. `*` fills the rest of its field with `?`.
std::array<char, 11> paddedName(std::string_view name);
bool matchesPattern(const std::array<char, 11>& name, const std::array<char, 11>& pattern);

// The ASCIIZ string at a far address, at most `limit` characters.
std::string readAsciiz(const Dos& dos, std::uint16_t segment, std::uint16_t offset,
                       std::size_t limit = 128);

}  // namespace platform::dos
