#pragma once
// DOS error numbers (as the emulated DOS returns them in AX and as the
// programs report host failures), and the one table that turns host failures into them.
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
    kDosInvalidFunction = 1,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosArenaTrashed = 7,
    kDosInsufficientMemory = 8,
    kDosInvalidBlock = 9,
    kDosBadFormat = 11,
    kDosInvalidAccess = 12,
    kDosInvalidDrive = 15,
    kDosCurrentDirectory = 16,
    kDosNotSameDevice = 17,
    kDosNoMoreFiles = 18,
    kDosWriteProtected = 19,
    kDosNotReady = 21,
    kDosWriteFault = 29,
    kDosReadFault = 30,
    kDosGeneralFailure = 31,
    kDosSharingViolation = 32,
    kDosDiskFull = 39,
    kDosFileExists = 80,
    kDosFailedOnInt24 = 83,
};

// Critical error codes, as an INT 24h handler receives them in the low byte of DI.
inline constexpr int kCriticalDriveNotReady = 0x02;
inline constexpr int kCriticalReadFault = 0x0B;

enum class FileOperation { open, read, write, close };

// `path` is the host path the failing operation was given; it tells a missing
// file from a missing folder.
int dosErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path = {});

}  // namespace platform
