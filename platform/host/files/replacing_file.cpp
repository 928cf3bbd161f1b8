#include "platform/host/files/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/host/files/dos_name.h"
#include "platform/host/files/write_all.h"

namespace platform {
namespace {

constexpr int kMostLinksFollowed = 40;
constexpr std::string_view kTemporarySuffix = ".tmp";
// A large file starts on its way to the disk while the rest is still being
// written, each time this much more is written, so that the flush before the
// rename has only the last part left to wait for.
constexpr off_t kWriteBackStep = off_t{4} << 20;

// Asks the kernel to start writing the range out now, without waiting for it.
// Only a hint: the flush in commit() is what makes the file last, and where
// the host has no such request the flush does all of the work.
void startWriteBack(int fd, off_t from, off_t length) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    (void)sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)from;
    (void)length;
#endif
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Read-only as DOS sees it: no write permission for anyone, whoever asks (a
// privileged user may write anywhere, but a read-only file stays read-only).
bool readOnly(const std::string& path, const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

// The file that writing `path` writes: the end of its chain of links.
int followLinks(std::string path, std::string& target) {
    for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
        struct stat info {};
        bool found = lstat(path.c_str(), &info) == 0;
        if (!found && errno != ENOENT) return errno;
        if (!found || !S_ISLNK(info.st_mode)) {
            target = path;  // a link to nothing creates the file it names
            return 0;
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        link.resize(static_cast<std::size_t>(length));
        path = (link.front() == '/' || path.find('/') == std::string::npos)
                   ? link
                   : folderOf(path) + "/" + link;
    }
    return ELOOP;
}

std::string temporaryName(const std::string& target, pid_t pid) {
    return target + "." + std::to_string(pid) + std::string(kTemporarySuffix);
}

// The process id in a temporary name "BASE.<pid>.tmp", or 0.
pid_t leftoverPid(std::string_view entry, std::string_view base) {
    if (entry.size() <= base.size() + 1 + kTemporarySuffix.size()) return 0;
    if (entry.substr(0, base.size()) != base || entry[base.size()] != '.') return 0;
    if (entry.substr(entry.size() - kTemporarySuffix.size()) != kTemporarySuffix) return 0;
    std::string_view digits =
        entry.substr(base.size() + 1, entry.size() - base.size() - 1 - kTemporarySuffix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
    return pid;
}

bool processRuns(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files of earlier runs that were killed before renaming.
void removeLeftovers(const std::string& target) {
    std::string folder = folderOf(target);
    std::string base = baseNameOf(target);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        pid_t pid = leftoverPid(entry->d_name, base);
        if (pid == 0 || pid == getpid() || processRuns(pid)) continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
    closedir(listing);
}

// What is written where it is, never replaced: it is no file of a folder.
bool isDevice(const struct stat& info) {
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode) ||
           S_ISBLK(info.st_mode);
}

FileError hostFailure(FileOperation operation, const std::string& path, int hostErrno = errno) {
    return fileErrorFromErrno(hostErrno, operation, path);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string_view dosName) : dosName_(dosName) {}

ReplacingFile::~ReplacingFile() {
    discard();
}

FileError ReplacingFile::create() {
    if (FileError error = openTarget(); error.failed()) return error;
    return createTemporary();
}

FileError ReplacingFile::openTarget() {
    discard();
    target_.clear();
    replaces_ = false;
    std::string path = findDosName(dosName_);
    if (path.empty()) return {kDosFileNotFound, ENOENT};
    // What the name itself leads to, through every link, decides first: the
    // links of /dev/fd and /proc name a pipe or a socket by no path at all.
    struct stat named {};
    const bool exists = stat(path.c_str(), &named) == 0;
    if (exists && isDevice(named)) return openDirectly(path);
    if (int failed = followLinks(path, target_))
        return hostFailure(FileOperation::open, path, failed);

    struct stat info {};
    replaces_ = stat(target_.c_str(), &info) == 0;
    if (exists && (!replaces_ || info.st_dev != named.st_dev || info.st_ino != named.st_ino)) {
        // The links, read by hand, lead elsewhere than the name does: only the
        // name reaches the file.
        replaces_ = false;
        return openDirectly(path);
    }
    if (replaces_ && S_ISDIR(info.st_mode))
        return hostFailure(FileOperation::open, target_, EISDIR);
    if (replaces_ && readOnly(target_, info))
        return hostFailure(FileOperation::open, target_, EACCES);
    if (replaces_ && !S_ISREG(info.st_mode)) return openDirectly(target_);
    mode_ = info.st_mode & 07777;

    std::string folder = folderOf(target_);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0) return hostFailure(FileOperation::open, target_);
    if (readOnly(folder, folderInfo)) return hostFailure(FileOperation::open, target_, EACCES);
    return {};
}

FileError ReplacingFile::createTemporary() {
    if (fd_ >= 0) return {};  // a device, opened by openTarget()
    if (target_.empty()) return {kDosInvalidHandle, EBADF};
    removeLeftovers(target_);
    std::string temporary = temporaryName(target_, getpid());
    unlink(temporary.c_str());
    do {
        fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return hostFailure(FileOperation::open, target_);
    temporary_ = temporary;
    written_ = handedToDisk_ = 0;
    // The replaced file's permissions carry over to its successor.
    if (replaces_) (void)fchmod(fd_, mode_);
    return {};
}

FileError ReplacingFile::openDirectly(const std::string& path) {
    target_ = path;
    do {
        fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return hostFailure(FileOperation::open, path);
    return {};
}

FileError ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) return {kDosInvalidHandle, EBADF};
    if (int failed = writeAll(fd_, bytes))
        return hostFailure(FileOperation::write, target_, failed);
    if (temporary_.empty()) return {};  // a device or pipe: nothing to flush
    written_ += static_cast<off_t>(bytes.size());
    if (written_ - handedToDisk_ >= kWriteBackStep) {
        startWriteBack(fd_, handedToDisk_, written_ - handedToDisk_);
        handedToDisk_ = written_;
    }
    return {};
}

FileError ReplacingFile::commit() {
    if (fd_ < 0) return {};
    FileError result;
    // Devices and pipes cannot be flushed to a disk; that is no failure.
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        result = hostFailure(FileOperation::close, target_);
    if (::close(fd_) != 0 && errno != EINTR && !result.failed())
        result = hostFailure(FileOperation::close, target_);
    fd_ = -1;
    if (temporary_.empty()) return result;
    if (!result.failed() && rename(temporary_.c_str(), target_.c_str()) != 0)
        result = hostFailure(FileOperation::close, target_);
    if (result.failed()) {
        unlink(temporary_.c_str());
    } else {
        // The rename itself lasts only once the folder is on the disk too.
        int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            (void)fsync(folder);
            ::close(folder);
        }
    }
    temporary_.clear();
    return result;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace platform
