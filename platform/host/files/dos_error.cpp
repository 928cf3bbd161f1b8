#include "platform/host/files/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

bool folderOfPathExists(std::string_view path) {
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return true;  // the working directory
    std::string folder(path.substr(0, slash == 0 ? 1 : slash));
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int dosErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path) {
    switch (hostErrno) {
        case ENOENT:
            return folderOfPathExists(path) ? kDosFileNotFound : kDosPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kDosPathNotFound;
        case EMFILE:
        case ENFILE:
            return kDosTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
            return kDosAccessDenied;
        case EBADF:
            return kDosInvalidHandle;
        case ENOMEM:
            return kDosInsufficientMemory;
        case EROFS:
            return kDosWriteProtected;
        case ENXIO:
        case ENODEV:
            return kDosNotReady;
        case EPIPE:
            return kDosWriteFault;
        case EIO:
            return operation == FileOperation::read ? kDosReadFault : kDosWriteFault;
        case EBUSY:
            return kDosSharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDosDiskFull;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace platform
