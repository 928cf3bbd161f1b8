// The writers of CharList: where generated text leaves the translator.
#include <cstring>
#include <memory>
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
    // Not a string: nothing needs filling before it is written over.
    const std::unique_ptr<char[]> chunk(new char[kChunkSize + lineEnd.size()]);
    char* const begin = chunk.get();
    char* out = begin;
    char* const full = begin + kChunkSize;
    list.forEachRun([&](std::string_view run) {
        const char* from = run.data();
        const char* const end = from + run.size();
        while (from != end) {
            const std::size_t room = static_cast<std::size_t>(full - out);
            const std::size_t left = static_cast<std::size_t>(end - from);
            const std::size_t span = left < room ? left : room;
            const void* marker = std::memchr(from, kLineBreak, span);
            const std::size_t line =
                marker != nullptr
                    ? static_cast<std::size_t>(static_cast<const char*>(marker) - from)
                    : span;
            std::memcpy(out, from, line);
            out += line;
            from += line;
            if (marker != nullptr) {
                std::memcpy(out, lineEnd.data(), lineEnd.size());
                out += lineEnd.size();
                ++from;
            }
            if (out >= full) {
                emit(std::string_view(begin, static_cast<std::size_t>(out - begin)));
                out = begin;
            }
        }
    });
    if (out != begin) emit(std::string_view(begin, static_cast<std::size_t>(out - begin)));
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
