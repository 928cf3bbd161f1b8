/*
 * Builds the DOS settings from environment variables, starting from the defaults in DosConfig.
 * Variables are checked one after another, and the first bad value ends the work with a message
 * naming it, so a caller gets either a full configuration or one error. Directories are checked on
 * the host here, before DOS boots.
 */
#include "platform/emulated/dos/dos_config.h"

#include <cctype>
#include <system_error>

#include "platform/emulated/pc/pc_config.h"

namespace platform::dos {
namespace {

// "5", "5.0", "3.30": major 1 to 9, minor 0 to 99.
bool parseVersion(const std::string& text, DosConfig& config) {
    // The minor part is read as a plain number: "3.30" gives 30, but "3.3" gives 3. Without a dot,
    // substr takes the whole text and minor is 0.
    auto dot = text.find('.');
    int major = parseBoundedNumber(text.substr(0, dot), 1, 9);
    int minor = dot == std::string::npos ? 0 : parseBoundedNumber(text.substr(dot + 1), 0, 99);
    // A negative number means that the part was refused. Both are checked before config is
    // touched.
    if (major < 0 || minor < 0) return false;
    config.majorVersion = static_cast<std::uint8_t>(major);
    config.minorVersion = static_cast<std::uint8_t>(minor);
    return true;
}

}  // namespace

std::variant<DosConfig, std::string> dosConfigFrom(const Environment& environment,
                                                   const std::filesystem::path& workingDirectory) {
    DosConfig config;
    if (auto found = environment.find("DOS_VERSION"); found != environment.end()) {
        if (!parseVersion(found->second, config))
            return "DOS_VERSION must be a version such as 5.0 or 3.30, not \"" + found->second +
                   "\"";
    }
    // Set before the loop so that DOS_DRIVE_C can replace it.
    config.driveDirectories[2] = workingDirectory;
    for (int drive = 0; drive < driveCount; ++drive) {
        std::string name = std::string("DOS_DRIVE_") + driveLetter(drive);
        auto found = environment.find(name);
        if (found == environment.end()) continue;
        std::error_code error;
        // With the error code argument, a path that cannot be examined counts as no directory
        // instead of throwing.
        if (!std::filesystem::is_directory(found->second, error))
            return name + " must name a directory; \"" + found->second + "\" is not one";
        config.driveDirectories[drive] = std::filesystem::path(found->second);
    }
    if (auto found = environment.find("DOS_CURRENT_DRIVE"); found != environment.end()) {
        const std::string& text = found->second;
        // Accepts "c", "C" and "C:", but not "CC" or "C:\". The drive need not have a directory.
        bool letter = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
                      (text.size() == 1 || (text.size() == 2 && text[1] == ':'));
        if (!letter)
            return "DOS_CURRENT_DRIVE must be a drive letter such as C, not \"" + text + "\"";
        config.currentDrive = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
    }
    // An empty value counts as unset, which leaves started programs to the emulated processor.
    if (auto found = environment.find("DOS_RUNNER");
        found != environment.end() && !found->second.empty())
        config.runner = found->second;
    return config;
}

}  // namespace platform::dos
