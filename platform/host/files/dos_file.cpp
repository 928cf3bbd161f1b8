/*
 * Opens the console, the printer or a host file by DOS name and gives all three the same write,
 * read and close. Opening tests for device names first, then looks up the host file; the resulting
 * object owns its descriptor and, for a piped print job, the child process too. Host failures are
 * turned into DOS numbers where they occur. Callers that care about the outcome must call close
 * themselves, because a refused print job shows up there and the destructor drops the result.
 */
#include "platform/host/files/dos_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/host/console/console.h"
#include "platform/host/files/dos_error.h"
#include "platform/host/files/dos_name.h"
#include "platform/host/files/write_all.h"

extern char** environ;

namespace platform {
namespace {

// Removes one trailing colon at most, so "con:" becomes "CON" and "con::" becomes "CON:", which is
// no device.
std::string deviceBaseName(std::string_view dosName) {
    std::string upper;
    for (char c : dosName)
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (!upper.empty() && upper.back() == ':') upper.pop_back();
    return upper;
}

bool commandOnPath(const char* command) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        auto colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        // An empty entry, as in "/usr/bin::/bin", stands for the working directory.
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate.push_back('/');
        candidate.append(command);
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

// Starts `lp` reading the print job from a pipe; the write end is returned.
int startPrinterJob(pid_t& job, FileError& error) {
    // Looking first lets a missing command be reported as not ready before a pipe or process is
    // made.
    if (!commandOnPath("lp")) {
        error = {kDosNotReady, ENODEV};
        return -1;
    }
    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of lp. If lp inherited the write end, it would
    // hold its own input open and never see the end of the job.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = fileErrorFromErrno(errno, FileOperation::open);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on descriptor 0 does not carry the close-on-exec flag, so it survives into lp.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    char lp[] = "lp";
    char silent[] = "-s";
    char* argv[] = {lp, silent, nullptr};
    int failed = posix_spawnp(&job, "lp", &actions, nullptr, argv, environ);
    // The parent also gives up its read end: if it kept it, writing after lp had gone would fill
    // the pipe and block instead of failing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (failed != 0) {
        ::close(pipeEnds[1]);
        error = {kDosNotReady, failed};
        return -1;
    }
    return pipeEnds[1];
}

int openHost(const std::string& path, DosFile::Mode mode, FileError& error) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case DosFile::Mode::read:
            flags |= O_RDONLY;
            break;
        case DosFile::Mode::create:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case DosFile::Mode::append:
            // With O_APPEND each write goes to the end of the file at that moment, even if another
            // process has added to it.
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    // The path goes along so that a missing file (2) and a missing folder (3) can be told apart.
    if (fd < 0) error = fileErrorFromErrno(errno, FileOperation::open, path);
    return fd;
}

}  // namespace

bool isConsoleName(std::string_view dosName) {
    return deviceBaseName(dosName) == "CON";
}

bool isPrinterName(std::string_view dosName) {
    std::string base = deviceBaseName(dosName);
    return base == "PRN" || base == "LPT1";
}

// Shares the work of the other overload and passes on just the DOS number, which is 0 after a
// successful opening.
std::unique_ptr<DosFile> DosFile::open(std::string_view dosName, Mode mode, int& dosError) {
    FileError error;
    auto file = open(dosName, mode, error);
    dosError = error.dos;
    return file;
}

std::unique_ptr<DosFile> DosFile::open(std::string_view dosName, Mode mode, FileError& error) {
    // Clears what an earlier call may have left in a reused FileError.
    error = {};
    // The console has no descriptor of its own, and the mode is not looked at: opening for reading
    // succeeds here and the refusal comes from read.
    if (isConsoleName(dosName)) {
        return std::unique_ptr<DosFile>(new DosFile(Kind::console, -1, 0, "CON"));
    }
    if (isPrinterName(dosName)) {
        if (mode == Mode::read) {
            error = {kDosAccessDenied, EACCES};
            return nullptr;
        }
        const char* target = std::getenv("DOS_PRN");
        if (target != nullptr && *target != '\0') {
            // Appending whatever mode was asked for: a program that "creates" PRN must not erase
            // earlier jobs in the same file.
            int fd = openHost(target, Mode::append, error);
            if (fd < 0) return nullptr;
            return std::unique_ptr<DosFile>(new DosFile(Kind::printer, fd, 0, target));
        }
        pid_t job = 0;
        int fd = startPrinterJob(job, error);
        if (fd < 0) return nullptr;
        return std::unique_ptr<DosFile>(new DosFile(Kind::printer, fd, job, "lp"));
    }
    if (dosName.empty()) {
        error = {kDosFileNotFound, ENOENT};
        return nullptr;
    }
    std::string path = findDosName(dosName);
    int fd = openHost(path, mode, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<DosFile>(new DosFile(Kind::file, fd, 0, path));
}

DosFile::~DosFile() {
    close();
}

int DosFile::write(std::string_view bytes) {
    // Must come before the descriptor check, since the console's fd_ is -1. The console error
    // stays set, so after one failure each later write reports it again.
    if (kind_ == Kind::console) {
        consoleWrite(bytes);
        return consoleWriteError();
    }
    if (fd_ < 0) return failed({kDosInvalidHandle, EBADF});
    if (int error = writeAll(fd_, bytes))
        return failed(fileErrorFromErrno(error, FileOperation::write, path_));
    return kDosOk;
}

int DosFile::read(std::string& out, std::size_t limit) {
    if (kind_ == Kind::console) return kDosAccessDenied;
    if (fd_ < 0) return failed({kDosInvalidHandle, EBADF});
    std::size_t start = out.size();
    // Grows by the full limit first and trims afterwards: with 3 bytes in `out`, a limit of 10 and
    // 4 bytes read, the size goes from 3 to 13 to 7.
    out.resize(start + limit);
    std::size_t got = 0;
    // One read may bring less than was asked for, from a pipe for instance, so the loop goes on
    // until the limit or the end.
    while (got < limit) {
        ssize_t done = ::read(fd_, out.data() + start + got, limit - got);
        if (done < 0) {
            if (errno == EINTR) continue;
            // Bytes that arrived before the failure stay in `out`.
            out.resize(start + got);
            return failed(fileErrorFromErrno(errno, FileOperation::read, path_));
        }
        if (done == 0) break;
        got += static_cast<std::size_t>(done);
    }
    out.resize(start + got);
    return kDosOk;
}

int DosFile::close() {
    if (kind_ == Kind::console) {
        consoleFlush();
        return consoleWriteError();
    }
    // A second close does nothing, so the destructor may follow an explicit close.
    if (fd_ < 0) return kDosOk;
    int result = kDosOk;
    // An interrupted close is not retried: Linux has already released the descriptor, and the
    // number could belong to another file by then.
    if (::close(fd_) != 0 && errno != EINTR) {
        result = failed(fileErrorFromErrno(errno, FileOperation::close, path_));
    }
    fd_ = -1;
    // The pipe has to be closed before this wait. lp reads until the end of its input, so with the
    // write end still open both processes would wait for each other.
    if (printerJob_ > 0) {
        int status = 0;
        while (waitpid(printerJob_, &status, 0) < 0 && errno == EINTR) {
        }
        // An earlier close failure is kept in preference to the job's exit status.
        if (result == kDosOk && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            result = failed({kDosWriteFault, EIO});  // the print job was refused
        }
        printerJob_ = 0;
    }
    return result;
}

// Appends to `out` without clearing it, and on a failed read leaves there what had already
// arrived.
int readWholeFile(std::string_view dosName, std::string& out) {
    int error = kDosOk;
    auto file = DosFile::open(dosName, DosFile::Mode::read, error);
    if (!file) return error;
    struct stat info {};
    std::size_t chunk = 1 << 16;
    if (file->kind() == DosFile::Kind::file) {
        std::string path = findDosName(dosName);
        // Linux lets a folder be opened for reading and fails at the first read, so it is refused
        // here before any reading.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kDosAccessDenied;
        // Room for the whole file and one byte more, read in one go: the short
        // read that shows its end then needs no growing (which would hold the
        // text twice for a moment, and copy it).
        if (info.st_size > 0) {
            const std::size_t size = static_cast<std::size_t>(info.st_size);
            out.reserve(out.size() + size + 1);
            chunk = size + 1;
        }
    }
    for (;;) {
        std::size_t before = out.size();
        error = file->read(out, chunk);
        if (error != kDosOk) return error;
        // A short read marks the end. For 100 bytes the chunk is 101, so the first read brings 100
        // and the loop stops; a full chunk means there may be more.
        if (out.size() - before < chunk) break;
        chunk = 1 << 16;  // the file grew while it was read
    }
    return file->close();
}

}  // namespace platform
