#include "translator/frontend/same_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/host/files/dos_file.h"
#include "platform/host/files/dos_name.h"

namespace pelorin {

bool isSameFile(std::string_view sourceName, std::string_view otherName) {
    for (std::string_view name : {sourceName, otherName}) {
        if (name.empty() || platform::isConsoleName(name) || platform::isPrinterName(name)) {
            return false;
        }
    }
    struct stat source {};
    struct stat other {};
    // Each name as the file service finds it: in any case, through links.
    if (stat(platform::findDosName(sourceName).c_str(), &source) != 0) return false;
    if (stat(platform::findDosName(otherName).c_str(), &other) != 0) return false;
    return source.st_dev == other.st_dev && source.st_ino == other.st_ino;
}

}  // namespace pelorin
