#include "translator/frontend/report.h"

#include "platform/host/console/console.h"

namespace pelorin {
namespace {

std::string* reportCapture = nullptr;

}  // namespace

void report(std::string_view cp437) {
    if (reportCapture != nullptr) {
        reportCapture->append(cp437);
    } else {
        platform::consoleWrite(cp437);
    }
}

void reportLine(std::string_view cp437) {
    report(cp437);
    report("\n");
}

void setReportCapture(std::string* capture) {
    reportCapture = capture;
}

}  // namespace pelorin
