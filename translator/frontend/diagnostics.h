#pragma once
// The ways a translation stops on an error. Each writes its text to the report
// stream and then ends the run by throwing RunEnd, which the program's main turns
// into the exit code (tests catch it instead).

#include <cstddef>
#include <string>
#include <string_view>

#include "translator/frontend/scanner.h"
#include "translator/frontend/text.h"

namespace pelorin {

struct RunEnd {
    int exitCode;
};

inline constexpr int kErrorWindow = 40;

// An empty line, the message, "-- Posizione Nel Testo --", the excerpt; exit 2.
[[noreturn]] void reportError(const Scanner& at, std::string_view message,
                              int window = kErrorWindow);

// Two empty lines, the message, one empty line; exit 2. The screen shows no
// place; the finding for tools is placed at `position`, where the number began.
[[noreturn]] void fatalScanError(const Scanner& at, std::size_t position, std::string_view message);

// Exit 2 without a word.
[[noreturn]] void abortRun();

// The window characters before the cursor, the marker, the window characters from it.
Text errorExcerpt(const Scanner& at, int window);

// Appends c, dropping the first character when the text already holds n.
Text slideAppend(Text text, char c, std::size_t n);

}  // namespace pelorin
