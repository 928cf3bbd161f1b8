#include "translator/frontend/findings.h"

#include <unistd.h>

#include "platform/host/cp437/cp437.h"
#include "platform/host/files/write_all.h"
#include "translator/frontend/scanner.h"
#include "translator/tables/listings.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

FindingSink sink;

void writeToStandardError(const Finding& finding) {
    std::string line = findingLine(finding);
    line.push_back('\n');
    // Nothing is left to tell of a failure to tell of a failure.
    (void)platform::writeAll(STDERR_FILENO, line);
}

void deliver(const Finding& finding) {
    if (sink) {
        sink(finding);
    } else {
        writeToStandardError(finding);
    }
}

void noteAt(Finding::Kind kind, const Scanner& at, std::size_t offset, std::string_view message) {
    Finding finding;
    finding.kind = kind;
    finding.sourceName = at.sourceName;
    finding.offset = offset < at.source.size() ? offset : at.source.size();
    finding.place = placeOf(at.source, finding.offset);
    finding.message = Text(message);
    deliver(finding);
}

}  // namespace

SourcePlace placeOf(std::string_view source, std::size_t offset) {
    SourcePlace place;
    if (offset > source.size()) offset = source.size();
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = source[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) {
            ++place.line;
            place.column = 1;
        } else if (c != '\r') {
            ++place.column;
        }  // the CR of a CR LF: the LF ends the line
    }
    return place;
}

std::string findingLine(const Finding& finding) {
    using platform::cp437ToUtf8;
    if (finding.kind == Finding::Kind::runtime) {
        std::string line = "pelorin: ";
        if (!finding.name.empty()) line += cp437ToUtf8(finding.name) + ": ";
        return line + cp437ToUtf8(finding.message);
    }
    return cp437ToUtf8(finding.sourceName) + ":" + std::to_string(finding.place.line) + ":" +
           std::to_string(finding.place.column) +
           (finding.kind == Finding::Kind::error ? ": error: " : ": warning: ") +
           cp437ToUtf8(finding.message);
}

void setFindingSink(FindingSink newSink) {
    sink = std::move(newSink);
}

void noteError(const Scanner& at, std::size_t offset, std::string_view message) {
    noteAt(Finding::Kind::error, at, offset, message);
}

void noteWarning(const Scanner& at, std::size_t offset, std::string_view message) {
    noteAt(Finding::Kind::warning, at, offset, message);
}

void noteRuntimeError(std::string_view name, std::string_view message, int code) {
    Finding finding;
    finding.kind = Finding::Kind::runtime;
    finding.name = Text(name);
    finding.message = Text(message);
    finding.exitCode = code;
    deliver(finding);
}

void noteUnresolvedCalls(const Scanner& at) {
    for (const UnresolvedCall& call : unresolvedCalls(SubroutineTable, CalledTable)) {
        noteWarning(at, call.call->position, call.message);
    }
}

}  // namespace pelorin
