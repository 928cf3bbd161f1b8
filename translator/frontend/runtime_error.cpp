#include "translator/frontend/runtime_error.h"

#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/report.h"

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

void runtimeError(int code, std::string_view detail) {
    std::string line("Runtime error ");
    line.append(std::to_string(code));
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    reportLine();
    reportLine(line);
    throw RunEnd{code};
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
    if (used > stackBudget) runtimeError(kStackOverflow, "stack overflow");
}

}  // namespace pelorin
