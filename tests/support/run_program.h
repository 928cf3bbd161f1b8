#pragma once
// Runs a built program in a given folder, with extra environment variables,
// and collects what it writes to standard output and its exit code.

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;           // the exit code, or 128 + signal number
    std::string output;          // standard output and standard error, as they came
    std::string standardOutput;  // each stream on its own
    std::string standardError;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDirectory,
                      const std::map<std::string, std::string>& environment = {},
                      const std::string& input = {});

// A fresh empty folder under the temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;  // empty when missing
    bool exists(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace testsupport
