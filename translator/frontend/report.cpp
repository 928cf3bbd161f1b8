#include "translator/frontend/report.h"

#include "platform/host/console/console.h"
#include "translator/frontend/runtime_error.h"

namespace pelorin {
namespace {

std::string* reportCapture = nullptr;

constexpr std::string_view kScreenName = "standard output";

// After a failure the screen takes nothing more: the run-time error that
// tells of it goes to the tools' stream alone.
void checkScreen() {
    if (int error = platform::consoleWriteError(); error != 0) {
        ioError(error, "cannot write", kScreenName);
    }
}

}  // namespace

void report(std::string_view cp437) {
    if (reportCapture != nullptr) {
        reportCapture->append(cp437);
        return;
    }
    if (platform::consoleWriteError() != 0) return;
    platform::consoleWrite(cp437);
    checkScreen();
}

void flushReport() {
    if (reportCapture != nullptr || platform::consoleWriteError() != 0) return;
    platform::consoleFlush();
    checkScreen();
}

void reportLine(std::string_view cp437) {
    report(cp437);
    report("\n");
}

void setReportCapture(std::string* capture) {
    reportCapture = capture;
}

}  // namespace pelorin
