// The writers of CharList: where generated text leaves the translator.
#include <string>
#include <string_view>

#include "platform/host/files/dos_file.h"
#include "translator/frontend/char_list.h"
#include "translator/frontend/output_file.h"
#include "translator/frontend/report.h"

namespace pelorin {
namespace {

// Larger than the output file's own buffer, so that it writes each full chunk
// straight through instead of copying it once more.
constexpr std::size_t kChunkSize = (1 << 16) + (1 << 12);

// Copies the list into chunks, each line-break marker turned into `lineEnd` on
// the way, and hands each chunk to `emit`: one pass over the text.
template <typename Emit>
void writeExpanded(const CharList& list, std::string_view lineEnd, Emit&& emit) {
    std::string chunk;
    chunk.reserve(kChunkSize + lineEnd.size());
    list.forEachRun([&](std::string_view run) {
        while (!run.empty()) {
            const std::size_t room = kChunkSize - chunk.size();
            std::string_view piece = run.substr(0, room);
            const std::size_t marker = piece.find(kLineBreak);
            if (marker != std::string_view::npos) piece = piece.substr(0, marker);
            chunk.append(piece);
            run.remove_prefix(piece.size());
            if (marker != std::string_view::npos) {
                chunk.append(lineEnd);
                run.remove_prefix(1);
            }
            if (chunk.size() >= kChunkSize) {
                emit(std::string_view(chunk));
                chunk.clear();
            }
        }
    });
    if (!chunk.empty()) emit(std::string_view(chunk));
}

// The line end that OutputFile::lineEnd writes to a file or device of that name.
std::string_view lineEndOf(const Text& name) {
    return platform::isConsoleName(name) ? std::string_view("\n") : std::string_view("\r\n");
}

void writeToOutput(OutputFile& out, const CharList& list, std::string_view lineEnd) {
    writeExpanded(list, lineEnd, [&out](std::string_view chunk) { out.write(chunk); });
}

}  // namespace

void writeToReport(const CharList& list) {
    writeExpanded(list, "\n", [](std::string_view chunk) { report(chunk); });
}

// Written aside and put in place when whole: a failed run leaves an earlier
// translation as it was.
void writeToFile(const Text& name, const CharList& list) {
    OutputFile out(name, OutputFile::Mode::replace);
    writeToOutput(out, list, lineEndOf(name));
    out.close();
}

void writeToPrinter(const CharList& list) {
    OutputFile out(Text(kPrinterName), OutputFile::Mode::create);
    writeToOutput(out, list, "\r\n");
    out.lineEnd();
    out.lineEnd();
    out.close();
}

}  // namespace pelorin
