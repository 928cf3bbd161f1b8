#pragma once
// A DOS file or device opened for writing by the translator. "CON" is the
// screen, "PRN" the printer; any other name is a file. Every failure to open,
// write or close ends the run with the run-time error of its DOS error number.

#include <memory>
#include <string>
#include <string_view>

#include "translator/frontend/text.h"

namespace platform {
class DosFile;
class ReplacingFile;
}  // namespace platform

namespace pelorin {

inline constexpr std::string_view kPrinterName = "PRN";

class OutputFile {
  public:
    // create: a new or emptied file; replace: written aside and put in place
    // by close() (a device is written directly); append: added to the end.
    enum class Mode { create, replace, append };

    OutputFile(const Text& dosName, Mode mode);
    ~OutputFile();  // closes without checking; call close() to have failures reported
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view cp437);
    // CR LF in files and on the printer, a line end of the terminal on the screen.
    void lineEnd();
    void writeLine(std::string_view cp437) {
        write(cp437);
        lineEnd();
    }
    void close();

  private:
    void flush();

    void writeOut(std::string_view bytes);

    std::unique_ptr<platform::DosFile> file_;
    std::unique_ptr<platform::ReplacingFile> replacing_;
    std::string buffer_;
    Text name_;
};

// For the Ctrl-Break handler: removes the replacement being written, if any,
// so that the file it was to replace stays whole and alone. Async-signal-safe.
void dropReplacementInProgress();

}  // namespace pelorin
