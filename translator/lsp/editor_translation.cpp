/*
 * Carries one translation from source text to a TranslationSnapshot, across a process boundary
 * when translateIsolated is used. There the parent forks, the child runs translateHere on the
 * process-wide scanner, tables and marks, and the snapshot travels back through a pipe as JSON.
 * The parent reads until end of file or the deadline, reaps the child and rebuilds the snapshot. A
 * failed pipe or fork, a timeout, a fatal signal or an unreadable answer comes back as an ordinary
 * snapshot with exit code -1, so callers deal with one type.
 */
#include "translator/lsp/editor_translation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/host/files/write_all.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/report.h"
#include "translator/frontend/scanner.h"
#include "translator/frontend/translate_text.h"
#include "translator/lsp/editor_text.h"
#include "translator/tables/tables.h"

namespace pelorin::lsp {
namespace {

using nlohmann::json;

// Must change together with fromJson, which reads back the same keys and positions. Text goes
// through utf8Of because JSON strings are UTF-8, and enums travel as plain integers, which works
// because both ends are the same program after a fork.
json toJson(const TranslationSnapshot& snapshot) {
    json findings = json::array();
    for (const Finding& f : snapshot.findings) {
        // Each inner list is a pair that starts with a string, so nlohmann::json builds an object
        // here; the mixed lists further down become arrays.
        findings.push_back({{"kind", static_cast<int>(f.kind)},
                            {"source", utf8Of(f.sourceName)},
                            {"offset", f.offset},
                            {"name", utf8Of(f.name)},
                            {"message", utf8Of(f.message)},
                            {"code", f.exitCode}});
    }
    json variables = json::array();
    for (const VariableEntry& v : snapshot.variables) {
        // Fields are told apart by position alone: name, defined, type, position. A new field
        // belongs at the end, or the indices in fromJson must move too.
        variables.push_back({utf8Of(v.name), v.defined, static_cast<int>(v.type), v.position});
    }
    json subroutines = json::array();
    for (const NameCountEntry& e : snapshot.subroutines) {
        subroutines.push_back({utf8Of(e.name), e.paramCount, e.position});
    }
    json labels = json::array();
    for (const Text& label : snapshot.labels) labels.push_back(utf8Of(label));
    json marks = json::array();
    for (const SourceMark& m : snapshot.marks) {
        marks.push_back({m.position, utf8Of(m.name), static_cast<int>(m.kind)});
    }
    return {{"exitCode", snapshot.exitCode},
            {"reach", snapshot.reach},
            {"findings", findings},
            {"findingEnds", snapshot.findingEnds},
            {"variables", variables},
            {"subroutines", subroutines},
            {"labels", labels},
            {"marks", marks}};
}

// Uses at() and typed get() so that a missing key or a wrong type throws a json::exception, which
// translateIsolated turns into a stopped snapshot instead of returning a half-filled one.
TranslationSnapshot fromJson(const json& j) {
    TranslationSnapshot snapshot;
    snapshot.exitCode = j.at("exitCode").get<int>();
    snapshot.reach = j.at("reach").get<std::size_t>();
    for (const json& f : j.at("findings")) {
        Finding finding;
        finding.kind = static_cast<Finding::Kind>(f.at("kind").get<int>());
        finding.sourceName = cp437Of(f.at("source").get<std::string>());
        finding.offset = f.at("offset").get<std::size_t>();
        finding.name = cp437Of(f.at("name").get<std::string>());
        finding.message = cp437Of(f.at("message").get<std::string>());
        finding.exitCode = f.at("code").get<int>();
        snapshot.findings.push_back(std::move(finding));
    }
    snapshot.findingEnds = j.at("findingEnds").get<std::vector<std::size_t>>();
    for (const json& v : j.at("variables")) {
        snapshot.variables.push_back({cp437Of(v.at(0).get<std::string>()), v.at(1).get<bool>(),
                                      static_cast<TypeCode>(v.at(2).get<int>()),
                                      v.at(3).get<std::size_t>()});
    }
    for (const json& e : j.at("subroutines")) {
        snapshot.subroutines.push_back({cp437Of(e.at(0).get<std::string>()),
                                        e.at(1).get<std::int16_t>(), e.at(2).get<std::size_t>()});
    }
    for (const json& label : j.at("labels")) {
        snapshot.labels.push_back(cp437Of(label.get<std::string>()));
    }
    for (const json& m : j.at("marks")) {
        snapshot.marks.push_back({m.at(0).get<std::size_t>(), cp437Of(m.at(1).get<std::string>()),
                                  static_cast<MarkKind>(m.at(2).get<int>())});
    }
    return snapshot;
}

// A translation that ended without a word of its own.
TranslationSnapshot stopped(const Text& sourceName, const std::string& why) {
    TranslationSnapshot snapshot;
    // Any value but 0 makes completed() false; -1 marks a run that gave no exit code itself.
    snapshot.exitCode = -1;
    Finding finding;
    finding.kind = Finding::Kind::runtime;
    finding.sourceName = sourceName;
    finding.message = why;
    snapshot.findings.push_back(finding);
    // findingEnds runs parallel to findings, so the single finding needs its one entry here as
    // well.
    snapshot.findingEnds.push_back(0);
    return snapshot;
}

// The translation at hand notes where it meets each name, and only that one.
struct Recording {
    // Tied to a scope so that the flag drops again even when the translation leaves by an
    // exception.
    Recording() { sourceMarks.recording = true; }
    ~Recording() { sourceMarks.recording = false; }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
};

// Where the symbol that starts at `offset` ends, as the translator's scanner
// reads it there after the run; `offset` when no symbol starts there (a blank,
// the end of the program, a number the scanner refuses).
std::size_t symbolEndAt(std::size_t offset) {
    Scanner& s = scanner();
    if (offset >= s.source.size()) return offset;
    std::string ignored;
    // Reading the symbol again may raise a report or a finding of its own. Both are diverted here
    // and discarded, so that measuring a symbol adds nothing to the results.
    setReportCapture(&ignored);
    setFindingSink([](const Finding&) {});
    std::size_t end = offset;
    try {
        s.cursor = offset;
        s.peekSymbol();
        // The scanner may skip ahead to a later symbol, so only one that starts exactly at the
        // offset counts. With offset 10 and the symbol "count" starting there, the end is 15; if
        // position 10 is a blank and the symbol starts at 11, the end stays 10.
        if (s.symbolStart == offset) end = offset + s.symbolText.size();
    } catch (const RunEnd&) {
    }
    setReportCapture(nullptr);
    setFindingSink(nullptr);
    return end;
}

// The limit counts what the translation takes beyond what the process already
// holds; it is lifted again to send the answer.
void limitMemory(std::size_t megabytes) {
#if defined(__SANITIZE_ADDRESS__)
    (void)megabytes;  // the sanitizer's shadow memory needs the whole address space
#else
    if (megabytes == 0) return;
    rlim_t held = 0;
    // The first number in statm is the total size of the address space in pages, the same quantity
    // that RLIMIT_AS bounds.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long pages = 0;
        if (std::fscanf(statm, "%lu", &pages) == 1) {
            held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        }
        std::fclose(statm);
    }
    // Shifting by 20 turns megabytes into bytes: with 50,000 pages of 4,096 bytes held and a limit
    // of 4, the cap is 204,800,000 + 4,194,304 = 208,994,304. Only the soft limit is lowered; the
    // hard one stays unlimited so that liftMemoryLimit can raise it again.
    rlimit limit{held + (static_cast<rlim_t>(megabytes) << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

void liftMemoryLimit() {
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
}

// Runs in the forked child and never returns into the parent's code path. It leaves through _exit,
// which skips exit handlers and does not flush stdio buffers copied from the parent.
[[noreturn]] void runChild(int out, const std::string& cp437, const Text& sourceName,
                           const TranslationLimits& limits) {
    std::string answer;
    try {
        limitMemory(limits.memoryLimitMb);
        TranslationSnapshot snapshot;
        try {
            snapshot = translateHere(cp437, sourceName);
        } catch (const std::bad_alloc&) {
            // Past the translator's own stop: while its result was gathered.
            liftMemoryLimit();
            // The limit is already lifted at this point, because building the replacement snapshot
            // allocates too.
            snapshot = stopped(sourceName, "out of memory");
            snapshot.exitCode = snapshot.findings[0].exitCode = 203;
        }
        // Building and dumping the JSON takes memory on top of the translation, so it must not
        // count against the limit.
        liftMemoryLimit();
        answer = toJson(snapshot).dump();
    } catch (...) {
        _exit(3);
    }
    // A partial write leaves JSON that does not parse, and the parent notices it that way; it does
    // not look at codes 3 and 4.
    _exit(platform::writeAll(out, answer) == 0 ? 0 : 4);
}

}  // namespace

TranslationSnapshot translateHere(const std::string& cp437, const Text& sourceName) {
    TranslationResult result;
    {
        // The inner block ends the recording before symbolEndAt sets the scanner to work again.
        const Recording recording;
        result = translateText(cp437, sourceName);
    }
    TranslationSnapshot snapshot;
    snapshot.exitCode = result.exitCode;
    snapshot.reach = result.reach;
    snapshot.findings = result.found;
    for (const Finding& finding : snapshot.findings) {
        // A runtime finding is placed where reading stopped, not at its own offset. The scanner
        // still holds the source just translated, so this has to follow translateText directly.
        snapshot.findingEnds.push_back(
            symbolEndAt(finding.kind == Finding::Kind::runtime ? snapshot.reach : finding.offset));
    }
    snapshot.variables = variableTable.entries;
    snapshot.subroutines = SubroutineTable.entries;
    snapshot.labels.assign(LabelTable.words.begin(), LabelTable.words.end());
    snapshot.marks = std::move(sourceMarks.marks);
    // A moved-from vector has no guaranteed content; clearing it leaves the shared list empty for
    // the next run in this process.
    sourceMarks.marks.clear();
    return snapshot;
}

TranslationSnapshot translateIsolated(const std::string& cp437, const Text& sourceName,
                                      const TranslationLimits& limits) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return stopped(sourceName, "no pipe for the translation");
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return stopped(sourceName, "no process for the translation");
    }
    if (child == 0) {
        close(ends[0]);
        runChild(ends[1], cp437, sourceName, limits);
    }
    // While the parent held a write end of its own, read would never report end of file after the
    // child finished.
    close(ends[1]);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits.timeLimitMs);
    std::string answer;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        // Recomputed on each pass, so interruptions and slow partial answers cannot stretch the
        // total time. Less than one millisecond left truncates to 0 and counts as timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{ends[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            timedOut = true;
            break;
        }
        // Also reached when poll reports only a hang-up; read then returns 0, which ends the loop.
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    // Waiting is needed after a kill too, or the child would stay behind as a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, since a timed-out child was killed by SIGKILL and would otherwise
    // be reported as stopped by signal 9.
    if (timedOut) {
        return stopped(sourceName, "translation stopped: it took longer than " +
                                       std::to_string(limits.timeLimitMs) + " ms");
    }
    if (WIFSIGNALED(status)) {
        return stopped(sourceName,
                       "translation stopped by signal " + std::to_string(WTERMSIG(status)));
    }
    try {
        return fromJson(json::parse(answer));
    } catch (const json::exception&) {
        return stopped(sourceName, "translation ended without an answer");
    }
}

}  // namespace pelorin::lsp
