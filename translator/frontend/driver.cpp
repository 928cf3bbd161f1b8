/*
 * Turns the command line into one run: a leading dash and the number of parameters choose where
 * the translation goes and whether listings follow. runPelorin installs the signal handling and
 * builds the tables, then runShape translates the whole source into a CharList before it writes
 * output, listings and summary. An error in the source therefore leaves the output files
 * untouched. Errors travel up as RunEnd to runPelorin, which flushes the report and returns their
 * exit code.
 */
#include "translator/frontend/driver.h"

#include <unistd.h>

#include <csignal>
#include <new>
#include <string>
#include <vector>

#include "platform/host/console/console.h"
#include "platform/host/cp437/cp437.h"
#include "robot_tools/version.h"
#include "translator/frontend/char_list.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/findings.h"
#include "translator/frontend/output_file.h"
#include "translator/frontend/report.h"
#include "translator/frontend/runtime_error.h"
#include "translator/frontend/same_file.h"
#include "translator/frontend/scanner.h"
#include "translator/frontend/translation.h"
#include "translator/tables/listings.h"
#include "translator/tables/tables.h"

namespace pelorin {
namespace {

constexpr int kCtrlBreakExit = 255;

struct Options {
    bool print = false;      // P
    bool variables = false;  // V
    bool names = false;      // N
    bool labels = false;     // L
    // Print is left out because it picks a destination, not a table.
    bool anyListing() const { return variables || names || labels; }
};

void reportLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) reportLine(line);
}

void writeBanner() {
    // The views may point into temporary strings, which live until the end of this call;
    // reportLines must not keep them.
    reportLines({"==========Pelorin versione 1.0 Aprile 1991==========", "", std::string(52, '-'),
                 "               Pelorin -h per aiuto ", std::string(52, '=')});
}

// The byte B3 is the vertical bar of code page 437. A hex escape runs on over any hex digit after
// it, so the character that follows must not be one; here it is P or a space.
const std::string_view kUsageLine =
    "     Utilizzo: PELORIN ((-(H\xB3PVNL filein))\xB3 fileout [fileout])";

// A command line that fits no run shape: exit 2 as ever, and now a word for
// tools and people on standard error of what was wrong.
[[noreturn]] void refuseUsage(std::string_view what) {
    noteRuntimeError({}, std::string(what) + "\n" + std::string(kUsageLine), 2);
    abortRun();
}

// Before anything is opened for writing: a translation never replaces its
// own source, whatever name or link leads to it.
void refuseSourceAsOutput(const std::string& source, std::initializer_list<std::string> outputs) {
    for (const std::string& output : outputs) {
        // The first match ends the run, so nothing is translated or written.
        if (isSameFile(source, output)) {
            runtimeError(5, "the output file is the source file", output);
        }
    }
}

void writeHelp() {
    reportLines(
        {" ============= Pelorin versione 1.0 Aprile 1991 ==============", "", kUsageLine, "",
         " H Aiuto", " P Stampa", " V Tabella variabili ", " N Tabella Nomi Subroutines ",
         " L Tabella Nomi Labels ", "", " Esempi:  Pelorin -h", "          Pelorin -p bricot.pas ",
         "          Pelorin bricot.pas bricot.kvl", "          Pelorin bricot.pas ",
         "          Pelorin -pvnl bricot.pas ", "          Pelorin -pvnl bricot.pas bricot.pas",
         "          Pelorin -pvnl bricot.pas bricot.pas bricot.pas", "",
         " " + std::string(63, '=')});
}

const std::string kSummaryHead = "--- Pelorin --------------------------";
const std::string kSummaryFoot(38, '-');

void writeSummary(const std::string& source, const std::string& outputLine,
                  const std::string& extraLine = {}) {
    reportLine(kSummaryHead);
    reportLine(source + " <-- File sorgente");
    reportLine(outputLine);
    // An empty extra line is left out, not printed as a blank one.
    if (!extraLine.empty()) reportLine(extraLine);
    reportLine(kSummaryFoot);
}

void listToPrinter(const Options& options) {
    // The printer gets labels before names, the reverse of listToFile.
    if (options.variables) listVariablesToPrinter(variableTable);
    if (options.labels) listWordsToPrinter(LabelTable);
    if (options.names) listCountsToPrinter(SubroutineTable);
}

void listToFile(const Options& options, const std::string& name) {
    // Each listing is added to the named file, which may already hold the translation, so
    // writeToFile has to come first.
    if (options.variables) listVariablesToFile(name, variableTable);
    if (options.names) listCountsToFile(name, SubroutineTable);
    if (options.labels) listWordsToFile(name, LabelTable);
}

char upperOf(char c) {
    // Only ASCII letters change, whatever the locale: 'v' gives 'V', and a digit stays as it is.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int runShape(const std::vector<std::string>& params) {
    const std::size_t count = params.size();
    // Counts from 1 and gives an empty string past the end, so "-p" alone goes on with an empty
    // source name and fails when that is opened.
    auto param = [&params](std::size_t n) {
        return n <= params.size() ? params[n - 1] : std::string();
    };
    CharList output;

    if (count > 0 && !params[0].empty() && params[0][0] == '-') {
        const std::string& first = params[0];
        // Only the letter right after the dash can ask for help: "-hx" prints it, while "-ph"
        // reaches the loop below and is refused for its 'h'.
        if (first.size() > 1 && upperOf(first[1]) == 'H') {
            writeHelp();
            return 0;
        }
        // "--help" and "--version" are taken before; no other word is an option.
        if (first.starts_with("--")) refuseUsage("unknown option " + first);
        Options options;
        // A lone "-" never enters this loop: no option is set, but it still counts as the option
        // word, so the source is parameter 2.
        for (std::size_t i = 1; i < first.size(); ++i) {
            switch (upperOf(first[i])) {
                case 'P':
                    options.print = true;
                    break;
                case 'V':
                    options.variables = true;
                    break;
                case 'L':
                    options.labels = true;
                    break;
                case 'N':
                    options.names = true;
                    break;
                default:
                    refuseUsage("unknown option letter '" + std::string(1, first[i]) + "' in " +
                                first);
            }
        }
        // Print wins over the file shapes: file names after the source are ignored, and their
        // number is not checked.
        if (options.print) {
            translateSource(param(2).c_str(), output);
            writeToPrinter(output);
            listToPrinter(options);
            writeSummary(param(2), "Output su stampante");
            return 0;
        }
        // The count includes the option word. "-v demo.src" is 2 and writes to CON; "-v demo.src
        // demo.out" is 3 and puts translation and listings into the one file.
        if (count == 2 || count == 3) {
            const std::string outName = count == 3 ? param(3) : "CON";
            refuseSourceAsOutput(param(2), {outName});
            translateSource(param(2).c_str(), output);
            writeToFile(outName, output);
            listToFile(options, outName);
            writeSummary(param(2),
                         outName + " <-- File pozzo " + (options.anyListing() ? "+ Tabelle" : ""));
            return 0;
        }
        if (count == 4) {
            // Both names are compared before translating, so a tables file that is the source
            // stops the run before the output file is written.
            refuseSourceAsOutput(param(2), {param(3), param(4)});
            translateSource(param(2).c_str(), output);
            writeToFile(param(3), output);
            listToFile(options, param(4));
            writeSummary(param(2), param(3) + " <-- File pozzo ",
                         options.anyListing() ? param(4) + " <-- File Tabelle " : "");
            return 0;
        }
        // One is taken off for the option word: "-v demo.src a b c" has 5 parameters and reports 4
        // given.
        refuseUsage("with options " + first + " give a source name and at most two file names (" +
                    std::to_string(count - 1) + " given)");
    }

    if (count == 1) {
        translateSource(param(1).c_str(), output);
        writeToReport(output);
        reportLine();
        writeSummary(param(1), "Output Standard <-- File pozzo ");
    } else if (count == 2) {
        refuseSourceAsOutput(param(1), {param(2)});
        translateSource(param(1).c_str(), output);
        writeToFile(param(2), output);
        writeSummary(param(1), param(2) + " <-- File pozzo ");
    } else if (count == 0) {
        writeBanner();
    } else {
        // Three or more plain parameters make a run that does nothing and ends
        // normally; the note on standard error tells a script that nothing
        // was translated.
        noteRuntimeError({},
                         "without options give a source name and at most one output file name (" +
                             std::to_string(count) + " given): nothing translated\n" +
                             std::string(kUsageLine),
                         0);
    }
    return 0;
}

extern "C" void onCtrlBreak(int) {
    // The unfinished replacement is dropped first because _exit does not return. _exit also skips
    // exit handlers and stdio flushing, which must not run inside a signal handler.
    dropReplacementInProgress();
    _exit(kCtrlBreakExit);
}

}  // namespace

void translateSource(const char* sourceName, CharList& output) {
    // The scanner is shared, which lets the out-of-memory handler in runPelorin name the source
    // being read.
    scanner().openSource(sourceName);
    translateOpenedSource(output);
}

int runPelorin(int argc, char** argv) {
    // Installed before anything is opened, so an interrupt during a long read or write already
    // finds the handler.
    std::signal(SIGINT, onCtrlBreak);
    // A file-size limit is a full disk to DOS: the write fails with 39 and the
    // run ends in order, instead of the process being killed mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    markStackBase();
    const std::string_view first = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    // Answered before the tables are built and the screen is cleared, so the output is the version
    // line alone.
    if (first == "--version") {
        platform::consoleWriteLine(std::string("pelorin ") + robot_tools::version);
        platform::consoleFlush();
        // Asked after the flush, so a failure that shows up only there still sets the exit code.
        if (int error = platform::consoleWriteError(); error != 0) {
            noteRuntimeError("standard output", "cannot write: " + std::string(dosErrorText(error)),
                             error);
            return error;
        }
        return 0;
    }
    int exitCode = 0;
    // A handler's own throw is not caught by the other handlers of the same try. The outer try is
    // there to catch the RunEnd that runtimeError raises for bad_alloc.
    try {
        try {
            buildTables();
            if (first == "--help") {
                reportLine();
                writeHelp();
                // This path returns before the common flush at the end, so it flushes here; a
                // RunEnd from it still reaches the outer handler.
                flushReport();
                return 0;
            }
            platform::consoleClearScreen();
            reportLine();
            exitCode = runShape(std::vector<std::string>(argv + 1, argv + argc));
        } catch (const std::bad_alloc&) {
            runtimeError(kOutOfMemory, "out of memory", scanner().sourceName);
        }
    } catch (const RunEnd& end) {
        exitCode = end.exitCode;
    }
    // The report is flushed after a failed run too. A failing flush sets the exit code only if the
    // run had none: a run that ended with 2 keeps 2.
    try {
        flushReport();
    } catch (const RunEnd& end) {
        if (exitCode == 0) exitCode = end.exitCode;
    }
    return exitCode;
}

}  // namespace pelorin
