// Emulated instructions per second: the benchmark tools' loops run on the PC's
// processor in-process, timed from entry to exit. Prints one line per loop:
//
//   registers 655360000 instructions 0.52 s 1260.3 M/s
//
// Usage: toolmenu_instruction_rate [TOOL...] (default: both benchmark tools).

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/emulated/tools/tool_machine.h"

namespace {

struct Loop {
    std::string name;
    std::string tool;
    double instructions;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Loop> loops = {{"registers", "bench_registers.exe", 5.0 * 65536 * 3000},
                               {"stores", "bench_stores.exe", 5.0 * 65536 * 100}};
    if (argc > 1) {
        std::vector<Loop> chosen;
        for (int i = 1; i < argc; ++i)
            for (const Loop& loop : loops)
                if (loop.name == argv[i]) chosen.push_back(loop);
        loops = chosen;
    }
    for (const Loop& loop : loops) {
        platform::testing::ToolMachine machine;
        auto started = std::chrono::steady_clock::now();
        int exitCode = machine.run(loop.tool);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (exitCode != 0) {
            std::fprintf(stderr, "%s ended with %d\n", loop.tool.c_str(), exitCode);
            return 1;
        }
        std::printf("%s %.0f instructions %.2f s %.1f M/s stops %llu\n", loop.name.c_str(),
                    loop.instructions, seconds, loop.instructions / seconds / 1e6,
                    static_cast<unsigned long long>(machine.pc.cpu.statistics().stops));
    }
}
