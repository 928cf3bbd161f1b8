#include "link/error_texts.h"

namespace varlink {

std::string_view errorText(int number) {
    switch (number) {
        case 6:
            return "Overflow";
        case 24:
            return "Device Timeout";
        case 25:
            return "Device Fault";
        case 52:
            return "Bad file number";
        case 53:
            return "File not found";
        case 55:
            return "File already open";
        case 57:
            return "Device I/O Error";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end";
        case 64:
            return "Bad file name";
        case 67:
            return "Too many files";
        case 68:
            return "Device Unavailable";
        case 69:
            return "Communication buffer overflow";
        case 70:
            return "Disk Write Protect";
        case 71:
            return "Disk not Ready";
        case 72:
            return "Disk Media Error";
        default:
            return "Unprintable error";
    }
}

int fileErrorNumber(const platform::FileError& error) {
    if (error.dos == platform::kDosAccessDenied) return errors::diskWriteProtect;
    return error.runtime();
}

}  // namespace varlink
