#pragma once
// A file written whole and put in place only when complete: a failure while
// writing, or a run killed on the way, never leaves a half-written file where
// a good one was.
//
// - The bytes go to a temporary file in the folder of the file replaced
//   ("NAME.<pid>.tmp"), which is flushed to the disk and renamed over the
//   file by commit().
// - The file is found by its DOS name (see dos_name.h). A symbolic link is
//   followed: the file it points to is replaced, the link stays.
// - A file or folder that DOS would not let the program create fails at
//   create(): a folder of that name, a read-only file (it stays as it was), a
//   read-only folder.
// - A temporary file left by an earlier run that no longer runs (killed
//   between writing and renaming) is removed by create().
// - A device or pipe of that name is written directly. The DOS devices CON
//   and PRN are not files: open them with DosFile (dos_file.h).

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/host/files/dos_error.h"

namespace platform {

class ReplacingFile {
  public:
    explicit ReplacingFile(std::string_view dosName);
    ~ReplacingFile();  // an uncommitted file is discarded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    FileError create();
    FileError write(std::string_view bytes);
    // Flushes the file and puts it in place. Does nothing when never created.
    FileError commit();
    // Drops an uncommitted file; the file it would replace stays as it was.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    // The host file that commit() replaces (known after create()).
    const std::string& target() const { return target_; }
    // The temporary file being written (empty before create() and for a device),
    // for a signal handler that must remove it on its way out.
    const std::string& temporary() const { return temporary_; }

  private:
    std::string dosName_;
    std::string target_;
    std::string temporary_;  // empty when writing a device directly
    int fd_ = -1;
};

}  // namespace platform
