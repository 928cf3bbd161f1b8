#pragma once
// rvars.dat: one value per line in the real-number format, a blank, CR LF,
// and a final byte 1Ah. It is put in place only when complete (see the
// platform's ReplacingFile), so a failed run never leaves a half-written file
// where a good one was.

#include <filesystem>

#include "platform/host/files/replacing_file.h"

namespace varlink {

class DataFileWriter {
  public:
    explicit DataFileWriter(const std::filesystem::path& target) : file_(target.string()) {}

    // Each returns 0 or the error number of the failure.
    int create();
    int writeValue(float value);
    // Ends the file, flushes it and puts it in place of the target. Does
    // nothing when the file was never created.
    int finish();

    // Drops an unfinished file; the target stays as it was.
    void discard() { file_.discard(); }

  private:
    platform::ReplacingFile file_;
};

}  // namespace varlink
