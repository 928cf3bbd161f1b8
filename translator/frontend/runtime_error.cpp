#include "translator/frontend/runtime_error.h"

#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/findings.h"
#include "translator/frontend/report.h"
#include "translator/frontend/scanner.h"

namespace pelorin {
namespace {

std::uintptr_t stackBase = 0;
std::size_t stackBudget = 0;

// What the deepest rule and the error report itself may still need.
constexpr std::size_t kStackReserve = 256 * 1024;

// The current depth of the stack, as the address of this call's frame.
std::uintptr_t here() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

namespace {

[[noreturn]] void endWithRuntimeError(int code, std::string_view screenText, std::string_view name,
                                      std::string_view toolText) {
    std::string line("Runtime error ");
    line.append(std::to_string(code));
    if (!screenText.empty()) {
        line += ": ";
        line += screenText;
    }
    reportLine();
    reportLine(line);
    noteRuntimeError(name, toolText, code);
    throw RunEnd{code};
}

}  // namespace

void runtimeError(int code, std::string_view message, std::string_view name) {
    endWithRuntimeError(code, message, name, message);
}

void ioError(int code, std::string_view action, std::string_view name) {
    const std::string meaning(dosErrorText(code));
    endWithRuntimeError(code, std::string(action) + " " + std::string(name) + ": " + meaning, name,
                        std::string(action) + ": " + meaning);
}

std::string_view dosErrorText(int code) {
    switch (code) {
        case 2:
            return "file not found";
        case 3:
            return "path not found";
        case 4:
            return "too many open files";
        case 5:
            return "access denied";
        case 6:
            return "invalid handle";
        case 8:
            return "insufficient memory";
        case 19:
            return "write-protected";
        case 21:
            return "not ready";
        case 29:
            return "write fault";
        case 30:
            return "read fault";
        case 32:
            return "sharing violation";
        case 39:
            return "disk full";
        default:
            return "general failure";
    }
}

void markStackBase() {
    stackBase = here();
    rlimit limit{};
    std::size_t size = 8u << 20;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        size = static_cast<std::size_t>(limit.rlim_cur);
    }
    // Frames above main (and a test runner's) already use some of it.
    size = size > 64 * 1024 ? size - 64 * 1024 : size;
    stackBudget = size > kStackReserve ? size - kStackReserve : size / 2;
}

void guardStack() {
    if (stackBase == 0) return;
    std::uintptr_t now = here();
    std::uintptr_t used = stackBase > now ? stackBase - now : now - stackBase;
    if (used > stackBudget) runtimeError(kStackOverflow, "stack overflow", scanner().sourceName);
}

}  // namespace pelorin
