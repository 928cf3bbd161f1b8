/*
 * Copies the process's environment block into a map, splitting each entry at its first equals
 * sign.
 */
#include "platform/emulated/pc/environment.h"

#include <cstring>

extern char** environ;

namespace platform {

Environment processEnvironment() {
    Environment variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr) continue;
        // A=B=C gives A the value B=C; when a name repeats, the first entry stays.
        variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)),
                          std::string(equals + 1));
    }
    return variables;
}

}  // namespace platform
