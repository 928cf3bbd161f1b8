#include "link/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "link/error_texts.h"
#include "link/number_format.h"

namespace varlink {
namespace {

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fileErrorNumber(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

DataFileWriter::DataFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

DataFileWriter::~DataFileWriter() {
    discard();
}

int DataFileWriter::create() {
    temporary_ = target_;
    temporary_ += "." + std::to_string(getpid()) + ".tmp";
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return fileErrorNumber(errno);
    return 0;
}

int DataFileWriter::writeValue(float value) {
    return writeAll(fd_, formatReal(value) + " \r\n");
}

int DataFileWriter::finish() {
    if (fd_ < 0) return 0;
    int error = writeAll(fd_, "\x1A");
    if (error == 0 && ::fsync(fd_) != 0 && errno != EINVAL) error = fileErrorNumber(errno);
    if (::close(fd_) != 0 && error == 0) error = fileErrorNumber(errno);
    fd_ = -1;
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = fileErrorNumber(errno);
    }
    if (error != 0) ::unlink(temporary_.c_str());
    temporary_.clear();
    return error;
}

void DataFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace varlink
