#pragma once
// Running a started program on the host. No x86 code runs here, so when a
// program loaded by DOS is entered, a host command (DOS_RUNNER) runs its file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::dos {

struct ChildRun {
    bool brokenOff = false;  // the user broke it off (SIGINT)
    std::string failure;     // why it could not be started at all; empty when it ran
};

class ChildStarter {
  public:
    virtual ~ChildStarter() = default;
    // Runs the program file with its command tail, in `workingDirectory`.
    virtual ChildRun run(const std::filesystem::path& program, const std::string& tail,
                         const std::filesystem::path& workingDirectory) = 0;
};

// Runs `runner` with two arguments, the host path of the program and its command
// tail, straight from the process (no shell), and waits for it. Around the run
// the terminal is handed over to it and taken back.
class HostChildStarter final : public ChildStarter {
  public:
    HostChildStarter(std::optional<std::string> runner, std::function<void()> handOverTerminal,
                     std::function<void()> takeBackTerminal);
    ChildRun run(const std::filesystem::path& program, const std::string& tail,
                 const std::filesystem::path& workingDirectory) override;

  private:
    std::optional<std::string> runner_;
    std::function<void()> handOverTerminal_;
    std::function<void()> takeBackTerminal_;
};

}  // namespace platform::dos
