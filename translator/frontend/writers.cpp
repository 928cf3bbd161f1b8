// The writers of CharList: where generated text leaves the translator.
#include "translator/frontend/char_list.h"
#include "translator/frontend/output_file.h"
#include "translator/frontend/report.h"

namespace pelorin {
namespace {

// Calls `text` for each run of characters and `lineEnd` for each line-break marker.
template <typename Text, typename LineEnd>
void splitLines(const CharList& list, Text&& text, LineEnd&& lineEnd) {
    list.forEachRun([&](std::string_view run) {
        while (!run.empty()) {
            auto marker = run.find(kLineBreak);
            text(run.substr(0, marker));
            if (marker == std::string_view::npos) break;
            lineEnd();
            run.remove_prefix(marker + 1);
        }
    });
}

void writeToOutput(OutputFile& out, const CharList& list) {
    splitLines(
        list, [&out](std::string_view run) { out.write(run); }, [&out] { out.lineEnd(); });
}

}  // namespace

void writeToReport(const CharList& list) {
    splitLines(
        list, [](std::string_view run) { report(run); }, [] { report("\n"); });
}

// Written aside and put in place when whole: a failed run leaves an earlier
// translation as it was.
void writeToFile(const Text& name, const CharList& list) {
    OutputFile out(name, OutputFile::Mode::replace);
    writeToOutput(out, list);
    out.close();
}

void writeToPrinter(const CharList& list) {
    OutputFile out(Text(kPrinterName), OutputFile::Mode::create);
    writeToOutput(out, list);
    out.lineEnd();
    out.lineEnd();
    out.close();
}

}  // namespace pelorin
