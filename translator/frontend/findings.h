#pragma once
// The findings of a run in the form editors and build tools read, beside the
// screen report: errors that end the run, unresolved calls, run-time errors.
// By default they go to standard error as
//   SOURCE:LINE:COLUMN: error: MESSAGE
//   SOURCE:LINE:COLUMN: warning: MESSAGE
//   pelorin: NAME: MESSAGE
// in UTF-8; a sink set by tests or the language server takes them instead.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "translator/frontend/text.h"

namespace pelorin {

struct Scanner;

// A place in a source text: 1-based line and column, counted in characters;
// a line ends at LF, CR LF or a lone CR.
struct SourcePlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

SourcePlace placeOf(std::string_view source, std::size_t offset);

struct Finding {
    enum class Kind { error, warning, runtime };
    Kind kind = Kind::error;
    Text sourceName;         // error, warning: the source name as given
    std::size_t offset = 0;  // error, warning: where in the source
    SourcePlace place;       // error, warning: the same as line and column
    Text name;               // runtime: the file or device the failure concerns
    Text message;            // code page 437, as the screen shows it
    int exitCode = 0;        // runtime: the run-time error number
};

// The line a finding makes on standard error, without its line end (UTF-8).
std::string findingLine(const Finding& finding);

using FindingSink = std::function<void(const Finding&)>;

// While a sink is set every finding goes to it instead of standard error.
void setFindingSink(FindingSink sink);

void noteError(const Scanner& at, std::size_t offset, std::string_view message);
void noteWarning(const Scanner& at, std::size_t offset, std::string_view message);
void noteRuntimeError(std::string_view name, std::string_view message, int code);

// A warning for every call in CalledTable that matches no definition, at the
// first call of that name and argument count.
void noteUnresolvedCalls(const Scanner& at);

}  // namespace pelorin
