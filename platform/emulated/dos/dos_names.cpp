/*
 * Translates between DOS names and host files. resolveName is the full route: parseDosPath turns
 * the text into a drive and a list of normalised parts from the root, deviceNamed picks out names
 * such as CON, and locateOnHost walks the parts through the host directories without regard to
 * case. Failures travel as DOS error codes in the variant's int. The other functions serve
 * directory searches, which compare names padded to 11 characters, and the reading of strings from
 * emulated memory.
 */
#include "platform/emulated/dos/dos_names.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/emulated/dos/dos.h"
#include "platform/host/files/dos_error.h"
#include "platform/host/files/dos_name.h"

namespace platform::dos {
namespace {

char upper(char c) {
    // The cast is needed because toupper is undefined for negative values, which a char of 80h or
    // above may have.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string upperCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

// Bytes from 80h up pass as they are, since DOS names may hold code page characters. Space, colon
// and control characters are refused; the dot is missing here because dosPart splits on it first.
bool nameCharacter(char c, bool wildcards) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte)) return true;
    if (wildcards && (c == '?' || c == '*')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// "name.ext" as DOS keeps it: capitals, base cut to 8, extension to 3.
std::optional<std::string> dosPart(std::string_view part, bool wildcards) {
    // "longfilename.text" becomes "LONGFILE.TEX" and "a." becomes "A", while ".x" and "a.b.c" are
    // refused. Characters are checked before the cut, so a bad one in ninth place still spoils the
    // name.
    auto dot = part.find('.');
    std::string_view base = part.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : part.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string_view::npos) return std::nullopt;
    for (char c : base)
        if (!nameCharacter(c, wildcards)) return std::nullopt;
    for (char c : extension)
        if (!nameCharacter(c, wildcards)) return std::nullopt;
    std::string name = upperCased(base.substr(0, 8));
    if (!extension.empty()) name += "." + upperCased(extension.substr(0, 3));
    return name;
}

// Gives one part more than there are separators, empty ones included: "\SUB\" yields "", "SUB" and
// "". The caller reads a leading or trailing separator from those empty parts.
std::vector<std::string> splitParts(std::string_view text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

// The host entry of `directory` whose DOS name is `name`.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& directory,
                                               const std::string& name) {
    std::optional<std::string> entry = entryInAnyCase(directory.string(), name);
    if (!entry) return std::nullopt;
    return directory / *entry;
}

}  // namespace

// There is no leading backslash, so the root directory gives an empty string.
std::string DosPath::text() const {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += '\\';
        joined += part;
    }
    return joined;
}

std::variant<DosPath, int> parseDosPath(const Dos& dos, std::string_view text) {
    DosPath path;
    path.drive = dos.currentDrive;
    if (text.size() >= 2 && text[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(text[0]))) return int{kDosInvalidDrive};
        path.drive = upper(text[0]) - 'A';
        text.remove_prefix(2);
    }
    if (path.drive < 0 || path.drive >= driveCount) return int{kDosInvalidDrive};
    // A drive alone, such as "C:", names no file and is refused.
    if (text.empty()) return int{kDosPathNotFound};
    std::vector<std::string> parts = splitParts(text);
    // A leading separator shows as an empty first part. It is removed, so that the loop below sees
    // only the parts after the root.
    bool fromRoot = parts.front().empty() && parts.size() > 1;
    if (fromRoot) {
        parts.erase(parts.begin());
    } else {
        // A relative path continues from the current directory of the drive it names: "C:X" with
        // "SUB" current on C: becomes SUB, X. In the root the split gives one empty part, which is
        // skipped.
        for (const std::string& part : splitParts(dos.services.currentDirectories[path.drive]))
            if (!part.empty()) path.parts.push_back(part);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        if (part.empty()) {
            // Only a trailing separator after a name is allowed. "A\\B" with a doubled separator
            // fails, and so does "\" alone, whose one empty part has i at 0.
            if (last && i > 0) break;  // "SUB\" names the folder SUB
            return int{kDosPathNotFound};
        }
        if (part == ".") continue;
        // This can also remove parts that came from the current directory, but going above the
        // root is an error.
        if (part == "..") {
            if (path.parts.empty()) return int{kDosPathNotFound};
            path.parts.pop_back();
            continue;
        }
        // Wildcards are accepted in the last part only. The error code tells the caller whether
        // the file name or a folder on the way was bad.
        std::optional<std::string> name = dosPart(part, last);
        if (!name) return int{last ? kDosFileNotFound : kDosPathNotFound};
        path.parts.push_back(*name);
    }
    return path;
}

// The extension does not count, as in DOS: "con.txt" is still the console. A closing colon is
// dropped too, so "PRN:" is the printer.
DeviceName deviceNamed(std::string_view name) {
    std::string base = upperCased(name.substr(0, name.find('.')));
    if (!base.empty() && base.back() == ':') base.pop_back();
    if (base == "CON") return DeviceName::console;
    if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3")
        return DeviceName::printer;
    if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4")
        return DeviceName::aux;
    if (base == "NUL") return DeviceName::nul;
    return DeviceName::none;
}

// Each step uses the spelling found on the host, so "SUB" can lead into a folder called "sub". A
// path with no parts gives the drive's directory itself.
std::variant<HostLocation, int> locateOnHost(const Dos& dos, const DosPath& path) {
    std::optional<std::filesystem::path> root = driveDirectory(dos, path.drive);
    if (!root) return int{kDosNotReady};
    HostLocation location{*root, true};
    std::error_code error;
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        bool last = i + 1 == path.parts.size();
        // Stops a plain file from being used as a folder in the middle of a path.
        if (!std::filesystem::is_directory(location.path, error)) return int{kDosPathNotFound};
        std::optional<std::filesystem::path> entry = findEntry(location.path, path.parts[i]);
        if (!entry) {
            if (!last) return int{kDosPathNotFound};
            // A missing last part is no error: the result says that nothing is there and gives the
            // path, in DOS spelling, where it would be.
            return HostLocation{location.path / path.parts[i], false};
        }
        location.path = *entry;
    }
    return location;
}

std::variant<NamedFile, int> resolveName(const Dos& dos, std::string_view name) {
    auto parsed = parseDosPath(dos, name);
    if (auto* error = std::get_if<int>(&parsed)) return *error;
    NamedFile file{std::get<DosPath>(parsed), DeviceName::none, {}};
    file.device = deviceNamed(file.path.name());
    // Devices are settled before the disk is looked at, so "CON" works on a drive with no
    // directory, and a folder in front of it is not checked for existence. The location stays
    // unset.
    if (file.device != DeviceName::none) return file;
    auto location = locateOnHost(dos, file.path);
    if (auto* error = std::get_if<int>(&location)) return *error;
    file.location = std::get<HostLocation>(location);
    return file;
}

std::optional<std::string> dosNameOf(std::string_view hostName) {
    // Passed through here because dosPart refuses names that begin with a dot.
    if (hostName == "." || hostName == "..") return std::string(hostName);
    // "Readme.txt" gives "README.TXT", but "longfilename.txt" would be cut and so has no DOS name.
    std::optional<std::string> name = dosPart(hostName, false);
    // Only a name that DOS spells the same way is the host entry's own.
    if (!name || *name != upperCased(hostName)) return std::nullopt;
    return name;
}

// Eight places for the base and three for the extension, without the dot: "menu.exe" becomes "MENU
// EXE".
std::array<char, 11> paddedName(std::string_view name) {
    std::array<char, 11> padded;
    padded.fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), padded.begin());
        return padded;
    }
    auto dot = name.find('.');
    auto fill = [&padded](std::string_view part, std::size_t start, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(padded.begin() + static_cast<long>(start + i),
                          padded.begin() + static_cast<long>(start + width), '?');
                return;
            }
            padded[start + i] = upper(part[i]);
        }
    };
    fill(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) fill(name.substr(dot + 1), 8, 3);
    return padded;
}

bool matchesPattern(const std::array<char, 11>& name, const std::array<char, 11>& pattern) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

std::string readAsciiz(const Dos& dos, std::uint16_t segment, std::uint16_t offset,
                       std::size_t limit) {
    std::string text;
    FarAddress at{segment, offset};
    // The limit keeps a string without a closing NUL from being read on and on. Text that reaches
    // it comes back cut, with no sign that more followed.
    while (text.size() < limit) {
        std::uint8_t c = dos.pc.memory.readByte(at);
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
        at = advance(at, 1);
    }
    return text;
}

}  // namespace platform::dos
