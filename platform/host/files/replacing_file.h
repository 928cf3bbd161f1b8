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
// - A device, pipe or socket of that name (also through links, such as
//   /dev/stdout) is written directly. The DOS devices CON and PRN are not
//   files: open them with DosFile (dos_file.h).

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

    // openTarget() and then createTemporary().
    FileError create();
    // Finds the file and checks that it can be replaced. A device or pipe is
    // opened here, directly, and is then ready to write: for a FIFO this open
    // waits until a reader comes.
    FileError openTarget();
    // Creates the temporary file that commit() puts in place (nothing for a
    // device that openTarget() opened).
    FileError createTemporary();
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
    FileError openDirectly(const std::string& path);

    std::string dosName_;
    std::string target_;
    std::string temporary_;  // empty when writing a device directly
    int fd_ = -1;
    // Bytes of the temporary file written so far, and how many of them the
    // disk has been asked to take already (see write()).
    off_t written_ = 0;
    off_t handedToDisk_ = 0;
    bool replaces_ = false;  // a file of that name exists and is replaced
    mode_t mode_ = 0;        // its permissions, for its successor
};

}  // namespace platform
