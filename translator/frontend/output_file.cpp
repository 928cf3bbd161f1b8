#include "translator/frontend/output_file.h"

#include "platform/host/files/dos_file.h"
#include "translator/frontend/runtime_error.h"

namespace pelorin {
namespace {

// Writes are gathered so that a long translation costs few host calls.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

OutputFile::OutputFile(const Text& dosName, Mode mode) {
    int error = 0;
    file_ = platform::DosFile::open(
        dosName,
        mode == Mode::create ? platform::DosFile::Mode::create : platform::DosFile::Mode::append,
        error);
    if (!file_) ioError(error, "cannot open", dosName);
    name_ = dosName;
    buffer_.reserve(kBufferSize);
}

OutputFile::~OutputFile() = default;

void OutputFile::flush() {
    if (buffer_.empty()) return;
    int error = file_->write(buffer_);
    buffer_.clear();
    if (error != 0) ioError(error, "cannot write", name_);
}

void OutputFile::write(std::string_view cp437) {
    if (buffer_.size() + cp437.size() > kBufferSize) {
        flush();
        if (cp437.size() > kBufferSize) {
            int error = file_->write(cp437);
            if (error != 0) ioError(error, "cannot write", name_);
            return;
        }
    }
    buffer_.append(cp437);
}

void OutputFile::lineEnd() {
    write(file_->kind() == platform::DosFile::Kind::console ? std::string_view("\n")
                                                            : std::string_view("\r\n"));
}

void OutputFile::close() {
    flush();
    int error = file_->close();
    if (error != 0) ioError(error, "cannot close", name_);
}

}  // namespace pelorin
