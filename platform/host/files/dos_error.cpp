/*
 * Maps a host errno to a pair of numbers, DOS and run-time, through a single switch that the
 * public functions share. The operation and the path refine the DOS number alone.
 */
#include "platform/host/files/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Tells the two meanings of ENOENT apart. A path without a slash, the empty one included, counts
// as having its folder.
bool folderOfPathExists(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return true;  // the working directory
    // The root keeps its slash: "/a" gives "/", while "x/a" gives "x".
    std::string folder(path.substr(0, slash == 0 ? 1 : slash));
    struct stat info {};
    // stat may overwrite errno, which does no harm here because the callers passed the number by
    // value.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct ErrorNumbers {
    int dos;
    int runtime;
};

// The one table of host failures (see the header).
ErrorNumbers errorNumbers(int hostErrno, FileOperation operation, std::string_view path) {
    switch (hostErrno) {
        case ENOENT:
            return {folderOfPathExists(path) ? kDosFileNotFound : kDosPathNotFound, 53};
        case ENOTDIR:
        case ELOOP:
            return {kDosPathNotFound, 57};
        case ENAMETOOLONG:
            return {kDosPathNotFound, 64};
        case EMFILE:
        case ENFILE:
            return {kDosTooManyOpenFiles, 67};
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
            return {kDosAccessDenied, 75};
        case EBADF:
            return {kDosInvalidHandle, 52};
        case ENOMEM:
            return {kDosInsufficientMemory, 57};
        case EROFS:
            return {kDosWriteProtected, 70};
        case ENXIO:
        case ENODEV:
            return {kDosNotReady, 71};
        case EPIPE:
            return {kDosWriteFault, 57};
        case EIO:
            // Open and close have no number of their own for EIO and share the write fault.
            return {operation == FileOperation::read ? kDosReadFault : kDosWriteFault, 57};
        case EBUSY:
            return {kDosSharingViolation, 75};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {kDosDiskFull, 61};
        default:
            return {kDosGeneralFailure, 57};
    }
}

}  // namespace

int dosErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path) {
    return errorNumbers(hostErrno, operation, path).dos;
}

int runtimeErrorFromErrno(int hostErrno) {
    // The operation and path given here are placeholders. This holds as long as no run-time number
    // in the table depends on them: ENOENT is 53 whether or not the folder exists, and EIO is 57
    // either way.
    return errorNumbers(hostErrno, FileOperation::open, {}).runtime;
}

FileError fileErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path) {
    return {dosErrorFromErrno(hostErrno, operation, path), hostErrno};
}

std::string FileError::reason() const {
    // Zero is the state of a FileError that was never filled in; strerror would describe it as a
    // success.
    return hostErrno == 0 ? std::string("no host error") : std::string(std::strerror(hostErrno));
}

}  // namespace platform
