#pragma once
// Files and devices opened by their DOS names.
//
//   CON (or CON:)          the screen: standard output, through the console
//   PRN, LPT1 (or with :)  the printer: the host file or device named by
//                          DOS_PRN, opened for appending (each opening is one
//                          print job); without DOS_PRN the host's `lp` command,
//                          fed through a pipe; without that, not ready (21)
//   anything else          a host file of that name, in any case (dos_name.h)
//
// Every operation answers a DOS error number, 0 for success.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/host/files/dos_error.h"

namespace platform {

class DosFile {
  public:
    enum class Mode { read, create, append };
    enum class Kind { file, console, printer };

    // The opened file, or null with `dosError` set.
    static std::unique_ptr<DosFile> open(std::string_view dosName, Mode mode, int& dosError);
    // The same, with the host's reason for a failure.
    static std::unique_ptr<DosFile> open(std::string_view dosName, Mode mode, FileError& error);

    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    Kind kind() const { return kind_; }
    int write(std::string_view bytes);
    // Reads up to `limit` bytes, appending them to `out`; fewer only at the end.
    int read(std::string& out, std::size_t limit);
    int close();
    // The last failure of write, read or close, with the host's reason.
    const FileError& lastError() const { return lastError_; }

  private:
    DosFile(Kind kind, int fd, pid_t printerJob, std::string path)
        : kind_(kind), fd_(fd), printerJob_(printerJob), path_(std::move(path)) {}

    Kind kind_;
    int fd_;
    pid_t printerJob_;  // the `lp` process behind a printer pipe, or 0
    std::string path_;
    FileError lastError_;

    int failed(FileError error) {
        lastError_ = error;
        return error.dos;
    }
};

// True when the name is a DOS device name (CON, PRN, LPT1, with or without ":").
bool isConsoleName(std::string_view dosName);
bool isPrinterName(std::string_view dosName);

// Reads a whole file, byte for byte.
int readWholeFile(std::string_view dosName, std::string& out);

}  // namespace platform
