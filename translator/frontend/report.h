#pragma once
// The report stream: the screen, where the banner, help, summary and error
// reports go. Tests capture it instead.

#include <string>
#include <string_view>

namespace pelorin {

void report(std::string_view cp437);
void reportLine(std::string_view cp437 = {});  // the text and a line end

// Sends what is still buffered to the screen. A write to the screen that
// fails, here or in report, ends the run with the run-time error of the failure.
void flushReport();

// While a capture is set every report goes into it instead of the screen.
void setReportCapture(std::string* capture);

}  // namespace pelorin
