#pragma once
// rvars.dat: one value per line in the real-number format, a blank, CR LF,
// and a final byte 1Ah. It is written to a temporary file beside it and put
// in place only when complete and flushed, so a failure while writing never
// leaves a half-written file where a good one was.

#include <filesystem>

namespace varlink {

class DataFileWriter {
  public:
    explicit DataFileWriter(std::filesystem::path target);
    ~DataFileWriter();
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    // Each returns 0 or the error number of the failure.
    int create();
    int writeValue(float value);
    // Ends the file, flushes it and puts it in place of the target. Does
    // nothing when the file was never created.
    int finish();

    // Drops an unfinished file; the target stays as it was.
    void discard();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

}  // namespace varlink
