/*
 * Formats an error around the scanner's cursor and ends the run with exit code 2. The two
 * reporting functions write to the report first, then record a finding through noteError and throw
 * RunEnd last, so whoever catches it finds the text already issued.
 */
#include "translator/frontend/diagnostics.h"

#include "translator/frontend/findings.h"
#include "translator/frontend/report.h"

namespace pelorin {

Text slideAppend(Text text, char c, std::size_t n) {
    if (text.size() == n && !text.empty()) text.erase(0, 1);
    text.push_back(c);
    return text;
}

Text errorExcerpt(const Scanner& at, int window) {
    // A negative window counts as 0, which leaves only the marker.
    const auto limit = static_cast<std::size_t>(window < 0 ? 0 : window);
    // A cursor past the end is pulled back to it, so nothing follows the marker.
    const std::size_t end = at.cursor < at.source.size() ? at.cursor : at.source.size();
    // The last `limit` characters before the cursor, exactly as slideAppend would keep them.
    const std::size_t from = end > limit ? end - limit : 0;
    Text excerpt = at.source.substr(from, end - from);
    excerpt += "  <--  (* ERRORE *) -->  ";
    excerpt += at.source.substr(end, limit);
    return excerpt;
}

void reportError(const Scanner& at, std::string_view message, int window) {
    reportLine();
    reportLine(shortText(message));
    reportLine("-- Posizione Nel Testo --");
    reportLine(errorExcerpt(at, window));
    noteError(at, at.cursor, shortText(message));
    throw RunEnd{2};
}

void fatalScanError(const Scanner& at, std::size_t position, std::string_view message) {
    reportLine();
    reportLine();
    reportLine(shortText(message));
    reportLine();
    noteError(at, position, shortText(message));
    throw RunEnd{2};
}

void abortRun() {
    throw RunEnd{2};
}

}  // namespace pelorin
