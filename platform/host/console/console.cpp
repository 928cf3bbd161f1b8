/*
 * Sends program text to standard output and reads single keys from standard input. Both text
 * writers go through one conversion choice, and their failures, like those of a flush, end in one
 * shared number that keeps the first error. Output sits in the stdio buffer until it is flushed,
 * which reading a key does before it waits.
 */
#include "platform/host/console/console.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/cp437/cp437.h"
#include "platform/host/files/dos_error.h"

namespace platform {
namespace {

bool localeIsUtf8() {
    // The first of these that is set decides, as for the C library's locale.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string text(value);
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The first variable that is set settles the matter even when it names another encoding:
        // LC_ALL=C wins over LANG=en_US.UTF-8.
        return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
    }
    return false;
}

int firstWriteError = 0;

// Call this straight after the failed operation, while errno still belongs to it.
void noteWriteFailure() {
    if (firstWriteError == 0) firstWriteError = dosErrorFromErrno(errno, FileOperation::write);
}

void writeBytes(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) noteWriteFailure();
}

bool convertToUtf8() {
    // Decided once, at the first text written; later changes to the environment or to standard
    // output have no effect.
    static const bool convert = isatty(STDOUT_FILENO) == 1 && localeIsUtf8();
    return convert;
}

}  // namespace

void consoleWrite(std::string_view cp437) {
    if (cp437.empty()) return;
    if (convertToUtf8()) {
        writeBytes(cp437ToUtf8(cp437));
    } else {
        writeBytes(cp437);
    }
}

void consoleWriteLine(std::string_view cp437) {
    consoleWrite(cp437);
    if (std::fputc('\n', stdout) == EOF) noteWriteFailure();
}

void consoleFlush() {
    if (std::fflush(stdout) == EOF) noteWriteFailure();
}

int consoleWriteError() {
    return firstWriteError;
}

void consoleClearScreen() {
    if (isatty(STDOUT_FILENO) == 1) std::fputs("\x1b[H\x1b[2J", stdout);
}

int consoleReadKey() {
    consoleFlush();
    termios saved{};
    bool terminal = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        // Without ICANON a key arrives before Enter is pressed. ISIG is left as it was, so the
        // interrupt key keeps its usual effect.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // Wait for one byte, with no time limit.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char byte = 0;
    ssize_t got;
    do {
        got = read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The byte is unsigned, so 0xFF returns 255 and cannot be confused with -1.
    return got == 1 ? byte : -1;
}

void consoleDiscardKeys() {
    // Only a keyboard has keystrokes "already waiting"; piped input is the
    // answer itself and is kept for consoleReadKey.
    if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace platform
