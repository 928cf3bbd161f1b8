/*
 * Runs one translation in memory and gathers all it produces in a TranslationResult. Report text
 * and findings are redirected into the result first, then the tables are built, the source is
 * opened and the rules run. A stop arrives as a RunEnd exception, from which only the exit code is
 * kept.
 */
#include "translator/frontend/translate_text.h"

#include <new>

#include "translator/frontend/char_list.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/driver.h"
#include "translator/frontend/findings.h"
#include "translator/frontend/report.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/scanner.h"
#include "translator/frontend/translation.h"
#include "translator/tables/tables.h"

namespace pelorin {

TranslationResult translateText(std::string_view source, const Text& sourceName) {
    TranslationResult result;
    setReportCapture(&result.report);
    setFindingSink([&result](const Finding& finding) {
        result.findings += findingLine(finding) + "\n";
        result.found.push_back(finding);
    });
    CharList output;
    try {
        markStackBase();
        buildTables();
        scanner().openText(std::string(source), sourceName);
        translateOpenedSource(output);
    } catch (const RunEnd& end) {
        result.exitCode = end.exitCode;
    } catch (const std::bad_alloc&) {
        // A throw from inside a handler is not caught by the handlers beside it, so the RunEnd
        // raised here needs its own try.
        try {
            runtimeError(kOutOfMemory, "out of memory", scanner().sourceName);
        } catch (const RunEnd& end) {
            result.exitCode = end.exitCode;
        }
    }
    // Both hooks refer to the local result and must be detached before it is returned.
    setReportCapture(nullptr);
    setFindingSink(nullptr);
    result.reach = result.exitCode == 0 ? scanner().source.size() : scanner().cursor;
    // A failed run leaves output empty, even if text had already been generated.
    if (result.exitCode == 0) {
        output.forEachRun([&result](std::string_view run) {
            for (char c : run) {
                if (c == kLineBreak) {
                    result.output += "\r\n";
                } else {
                    result.output.push_back(c);
                }
            }
        });
    }
    return result;
}

}  // namespace pelorin
