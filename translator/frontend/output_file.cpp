#include "translator/frontend/output_file.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/host/files/dos_file.h"
#include "platform/host/files/replacing_file.h"
#include "translator/frontend/runtime_error.h"

namespace pelorin {
namespace {

// Writes are gathered so that a long translation costs few host calls.
constexpr std::size_t kBufferSize = 1 << 16;

// The replacement being written, where a signal handler can find it.
char pendingReplacement[PATH_MAX + 1];
volatile sig_atomic_t replacementPending = 0;

void notePending(const std::string& temporary) {
    replacementPending = 0;
    if (temporary.empty() || temporary.size() > PATH_MAX) return;
    std::memcpy(pendingReplacement, temporary.c_str(), temporary.size() + 1);
    replacementPending = 1;
}

void noteNonePending() {
    replacementPending = 0;
}

}  // namespace

void dropReplacementInProgress() {
    if (replacementPending != 0) unlink(pendingReplacement);
}

OutputFile::OutputFile(const Text& dosName, Mode mode) : name_(dosName) {
    buffer_.reserve(kBufferSize);
    // Devices are no files to put in place: they take the text as it comes.
    if (mode == Mode::replace && !platform::isConsoleName(dosName) &&
        !platform::isPrinterName(dosName)) {
        replacing_ = std::make_unique<platform::ReplacingFile>(dosName);
        // A FIFO is opened here and waits for its reader: Ctrl-C still ends it.
        platform::FileError error = replacing_->openTarget();
        if (!error.failed() && !replacing_->isOpen()) {
            // A Ctrl-C between the temporary file's creation and its note would
            // leave the file behind: it waits until the handler can find the file.
            sigset_t ctrlBreak, before;
            sigemptyset(&ctrlBreak);
            sigaddset(&ctrlBreak, SIGINT);
            sigprocmask(SIG_BLOCK, &ctrlBreak, &before);
            error = replacing_->createTemporary();
            if (!error.failed()) notePending(replacing_->temporary());
            sigprocmask(SIG_SETMASK, &before, nullptr);
        }
        if (error.failed()) ioError(error.dos, "cannot open", dosName);
        return;
    }
    int error = 0;
    file_ = platform::DosFile::open(
        dosName,
        mode == Mode::append ? platform::DosFile::Mode::append : platform::DosFile::Mode::create,
        error);
    if (!file_) ioError(error, "cannot open", dosName);
}

OutputFile::~OutputFile() {
    if (replacing_) {
        replacing_->discard();
        noteNonePending();
    }
}

void OutputFile::writeOut(std::string_view bytes) {
    const int error = replacing_ ? replacing_->write(bytes).dos : file_->write(bytes);
    if (error != 0) ioError(error, "cannot write", name_);
}

void OutputFile::flush() {
    if (buffer_.empty()) return;
    std::string full;
    full.swap(buffer_);
    buffer_.reserve(kBufferSize);
    writeOut(full);
}

void OutputFile::write(std::string_view cp437) {
    if (buffer_.size() + cp437.size() > kBufferSize) {
        flush();
        if (cp437.size() > kBufferSize) {
            writeOut(cp437);
            return;
        }
    }
    buffer_.append(cp437);
}

void OutputFile::lineEnd() {
    const bool screen = file_ && file_->kind() == platform::DosFile::Kind::console;
    write(screen ? std::string_view("\n") : std::string_view("\r\n"));
}

void OutputFile::close() {
    flush();
    if (replacing_) {
        const platform::FileError error = replacing_->commit();
        noteNonePending();
        if (error.failed()) ioError(error.dos, "cannot close", name_);
        return;
    }
    int error = file_->close();
    if (error != 0) ioError(error, "cannot close", name_);
}

}  // namespace pelorin
