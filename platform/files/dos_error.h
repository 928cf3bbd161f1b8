#pragma once
// DOS error numbers, and the one table that turns host failures into them.
//
//   host errno                                   DOS error
//   ENOENT (file missing, its folder exists)     2  file not found
//   ENOENT (a folder of the path missing),
//     ENOTDIR, ENAMETOOLONG, ELOOP               3  path not found
//   EMFILE, ENFILE                               4  too many open files
//   EACCES, EPERM, EISDIR, EEXIST, ETXTBSY       5  access denied
//   EBADF                                        6  invalid handle
//   ENOMEM                                       8  insufficient memory
//   EROFS                                        19 write-protected
//   ENXIO, ENODEV                                21 not ready
//   EPIPE, and EIO while writing                 29 write fault
//   EIO while reading                            30 read fault
//   EBUSY                                        32 sharing violation
//   ENOSPC, EDQUOT, EFBIG                        39 disk full
//   anything else                                31 general failure

#include <string_view>

namespace platform {

enum DosError : int {
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosInsufficientMemory = 8,
    kDosWriteProtected = 19,
    kDosNotReady = 21,
    kDosWriteFault = 29,
    kDosReadFault = 30,
    kDosGeneralFailure = 31,
    kDosSharingViolation = 32,
    kDosDiskFull = 39,
};

enum class FileOperation { open, read, write, close };

// `path` is the host path the failing operation was given; it tells a missing
// file from a missing folder.
int dosErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path = {});

}  // namespace platform
