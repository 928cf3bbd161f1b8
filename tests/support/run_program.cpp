/*
 * Runs a program through ChildProcess, gathering its output while it runs, and gives tests scratch
 * folders. runProgram hands over the input and closes it, reads both streams in one poll loop
 * until they end, then waits for the exit code; silence or a wait beyond kHangLimit gets the
 * program killed.
 */
#include "tests/support/run_program.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace testsupport {
namespace {

// How long a program may stay silent before it counts as hung.
constexpr std::chrono::milliseconds kHangLimit{30000};

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDirectory,
                      const std::map<std::string, std::string>& environment,
                      const std::string& input) {
    ChildOptions options;
    options.command.push_back(program);
    options.command.insert(options.command.end(), args.begin(), args.end());
    options.directory = workingDirectory;
    options.environment.assign(environment.begin(), environment.end());
    options.inputPipe = true;
    ChildProcess child(options);
    // Writing to a program that has already ended would otherwise end the test process with
    // SIGPIPE; now write fails with EPIPE. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty()) {
        ssize_t ignored = write(child.input(), input.data(), input.size());
        (void)ignored;
    }
    // A program that reads its input to the end would otherwise wait until it counted as hung.
    child.closeInput();
    ProgramRun run;
    char buffer[65536];
    // Both streams are watched together: a program blocked on a full error pipe would never end
    // the output a reader was waiting for.
    pollfd streams[2] = {{child.output(), POLLIN, 0}, {child.errors(), POLLIN, 0}};
    std::string* collected[2] = {&run.standardOutput, &run.standardError};
    int openStreams = 2;
    while (openStreams > 0) {
        // A program that hangs is a failure, not a stuck test run.
        int ready = poll(streams, 2, static_cast<int>(kHangLimit.count()));
        if (ready < 0 && errno == EINTR) continue;
        // The limit starts anew with each poll, so a long run that keeps writing is not cut short.
        if (ready <= 0) {
            child.kill();
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed stream may report POLLHUP without POLLIN, so whatever event arrives leads
            // to read, whose 0 marks the end.
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                // poll passes over negative descriptors. The real one still belongs to `child`,
                // which closes it.
                streams[i].fd = -1;
                --openStreams;
                continue;
            }
            collected[i]->append(buffer, static_cast<std::size_t>(got));
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Both streams have ended: the program is ending, or has left them to a
    // process of its own that outlives it.
    if (!child.waitForExit(kHangLimit)) child.kill();
    run.exitCode = child.exitCode();
    return run;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "robot-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of the statement, so the contents have left its
    // buffer before a program is started on the file.
    std::ofstream(file(name), std::ios::binary) << contents;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

}  // namespace testsupport
