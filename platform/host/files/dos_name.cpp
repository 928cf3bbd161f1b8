/*
 * Turns a DOS file name into a host path by walking it folder by folder. findDosName() first tries
 * the exact spelling, and only when that is missing does it look up the parts between slashes. A
 * part that is not there as spelled goes to entryInAnyCase(), which scans the folder found so far,
 * so later parts are searched below the host's spelling of earlier ones.
 */
#include "platform/host/files/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <optional>

namespace platform {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // lstat() does not follow links, so a link that points to nothing still counts as an existing
    // name.
    return lstat(path.c_str(), &info) == 0;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> entryInAnyCase(const std::string& folder, std::string_view name) {
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return std::nullopt;
    std::optional<std::string> first;
    while (const dirent* entry = readdir(listing)) {
        std::string_view candidate(entry->d_name);
        if (!sameIgnoringCase(candidate, name)) continue;
        // readdir() gives entries in no fixed order, so the whole folder is read and the smallest
        // kept: "RVARS.par" beats "rvars.PAR" because 'R' sorts before 'r'.
        if (!first || candidate < *first) first = std::string(candidate);
    }
    closedir(listing);
    return first;
}

std::string findDosName(std::string_view dosName) {
    std::string exact(dosName);
    if (dosName.empty() || exists(exact)) return exact;
    std::string found;
    std::size_t at = 0;
    if (dosName.front() == '/') {
        found = "/";
        at = 1;
    }
    // <= lets a trailing slash give one last empty part: "a/" ends with at = 2 and comes back with
    // its slash.
    while (at <= dosName.size()) {
        std::size_t slash = dosName.find('/', at);
        if (slash == std::string_view::npos) slash = dosName.size();
        std::string_view part = dosName.substr(at, slash - at);
        bool last = slash == dosName.size();
        if (!part.empty() && part != "." && part != "..") {
            std::string folder = found;
            std::string spelled = found + std::string(part);
            if (!exists(spelled)) {
                auto other = entryInAnyCase(folder, part);
                // A new file keeps its spelling, in the folder found.
                if (!other && !last) return exact;
                if (other) spelled = found + *other;
            }
            found = spelled;
        } else {
            found += part;
        }
        if (last) break;
        found += '/';
        at = slash + 1;
    }
    return found;
}

}  // namespace platform
