#include "translator/frontend/same_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/host/files/dos_file.h"

namespace pelorin {

bool isSameFile(std::string_view sourceName, std::string_view otherName) {
    for (std::string_view name : {sourceName, otherName}) {
        if (name.empty() || platform::isConsoleName(name) || platform::isPrinterName(name)) {
            return false;
        }
    }
    struct stat source {};
    struct stat other {};
    if (stat(std::string(sourceName).c_str(), &source) != 0) return false;
    if (stat(std::string(otherName).c_str(), &other) != 0) return false;
    return source.st_dev == other.st_dev && source.st_ino == other.st_ino;
}

}  // namespace pelorin
