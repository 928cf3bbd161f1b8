#pragma once
// DOS error numbers (as the emulated DOS returns them in AX and as the
// programs report host failures), and the one table that turns host failures
// into them and into the run-time error numbers that varlink reports.
//
//   host errno                                   DOS error             run-time error
//   ENOENT (file missing, its folder exists)     2  file not found     53 file not found
//   ENOENT (a folder of the path missing)        3  path not found     53 file not found
//   ENOTDIR, ELOOP                               3  path not found     57 device I/O error
//   ENAMETOOLONG                                 3  path not found     64 bad file name
//   EMFILE, ENFILE                               4  too many files     67 too many files
//   EACCES, EPERM, EISDIR, EEXIST, ETXTBSY       5  access denied      75 path/file access
//   EBADF                                        6  invalid handle     52 bad file number
//   ENOMEM                                       8  insufficient mem.  57 device I/O error
//   EROFS                                        19 write-protected    70 disk write protect
//   ENXIO, ENODEV                                21 not ready          71 disk not ready
//   EPIPE, and EIO while writing                 29 write fault        57 device I/O error
//   EIO while reading                            30 read fault         57 device I/O error
//   EBUSY                                        32 sharing violation  75 path/file access
//   ENOSPC, EDQUOT, EFBIG                        39 disk full          61 disk full
//   anything else                                31 general failure    57 device I/O error

#include <string>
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

// The run-time error number (53 file not found, 61 disk full ...) of a host failure.
int runtimeErrorFromErrno(int hostErrno);

// A failed file operation, in the numbers each program needs: the DOS error
// (what DOS would have answered) and the host's own reason, for messages and
// for the run-time error number. A failure that DOS itself decides (a
// read-only file, a missing printer) carries the errno the host would have
// given for it.
struct FileError {
    int dos = kDosOk;
    int hostErrno = 0;

    bool failed() const { return dos != kDosOk; }
    int runtime() const { return runtimeErrorFromErrno(hostErrno); }
    std::string reason() const;  // the host's text for hostErrno
};

FileError fileErrorFromErrno(int hostErrno, FileOperation operation, std::string_view path = {});

}  // namespace platform
