/*
 * Writes the translator's tables as readable listings and compares the calls made with the
 * subroutines defined. File and printer listings share one path: a public function picks a shape
 * and a separator, a helper turns entries into lines, and writeListing puts the common frame
 * around them. The listing for the report goes its own way through reportLine. checkCalls stops at
 * the first call that does not fit, and unresolvedCalls runs it on one call at a time to collect
 * them all.
 */
#include "translator/tables/listings.h"

#include <functional>

#include "translator/frontend/output_file.h"
#include "translator/frontend/report.h"

namespace pelorin {

namespace {

// The frame every file and printer listing shares: a stamped title, one line per
// entry (or "<title> Vuota"), two empty lines. Files are appended to, the
// printer is opened afresh for each listing.
struct ListingShape {
    Text name;
    OutputFile::Mode mode;
    // A view, not a copy: the text must outlive the shape, as the string literals used here do.
    std::string_view titlePrefix;
};

const ListingShape kPrinter{Text(kPrinterName), OutputFile::Mode::create, "Tabella : "};

ListingShape fileShape(const Text& fileName) {
    return {fileName, OutputFile::Mode::append, "-- Tabella :"};
}

// Calls writeEntries for an empty table too, where it adds no lines after "Vuota". The callback
// runs before this returns, so callers may capture their locals by reference.
void writeListing(const ListingShape& shape, const Text& title, bool empty,
                  const std::function<void(OutputFile&)>& writeEntries) {
    OutputFile file(shape.name, shape.mode);
    file.writeLine("");
    file.writeLine("");
    file.writeLine("-- " + dateText());
    file.writeLine("-- " + timeText());
    file.writeLine(Text(shape.titlePrefix) + title);
    file.writeLine(" ");
    if (empty) file.writeLine(title + " Vuota");
    writeEntries(file);
    file.writeLine("");
    file.writeLine("");
    file.close();
}

void listWords(const ListingShape& shape, const KeywordTable& table) {
    writeListing(shape, table.title, table.isEmpty(), [&](OutputFile& file) {
        for (std::string_view word : table.words) file.writeLine(word);
    });
}

// "n° parametri": n, then code page 437 0xF8 for the degree sign.
void listCounts(const ListingShape& shape, const NameCountTable& table,
                std::string_view separator) {
    writeListing(shape, table.title, table.isEmpty(), [&](OutputFile& file) {
        for (const NameCountEntry& entry : table.entries) {
            // The separator brings its own spaces: "run" with 4 parameters gives "run", three
            // spaces in a file or four on the printer, the label and then 4.
            file.writeLine(entry.name + Text(separator) + decimalText(entry.paramCount));
        }
    });
}

// Lists the number behind the enumerator, so reordering TypeCode changes the listings.
Text typeCodeText(TypeCode type) {
    return decimalText(static_cast<long>(type));
}

Text flagText(bool flag) {
    return flag ? "TRUE" : "FALSE";
}

void listEntries(const ListingShape& shape, const VariableTable& table,
                 std::string_view separator) {
    writeListing(shape, table.title, table.isEmpty(), [&](OutputFile& file) {
        for (const VariableEntry& entry : table.entries) {
            file.writeLine(entry.name + Text(separator) + typeCodeText(entry.type) +
                           "   definita " + flagText(entry.defined));
        }
    });
}

}  // namespace

void listWordsToFile(const Text& fileName, const KeywordTable& table) {
    listWords(fileShape(fileName), table);
}

void listWordsToPrinter(const KeywordTable& table) {
    listWords(kPrinter, table);
}

void listCountsToFile(const Text& fileName, const NameCountTable& table) {
    // The space after \xF8 ends the escape; a hex digit in its place would be read as part of it.
    listCounts(fileShape(fileName), table, "   n\xF8 parametri ");
}

void listCountsToPrinter(const NameCountTable& table) {
    listCounts(kPrinter, table, "    n\xF8 parametri ");
}

void listVariablesToFile(const Text& fileName, const VariableTable& table) {
    listEntries(fileShape(fileName), table, "   tipo ");
}

void listVariablesToPrinter(const VariableTable& table) {
    listEntries(kPrinter, table, "    tipo ");
}

// Unlike the framed listings, this puts name, type number and defined flag on three separate lines
// for each variable.
void listVariables(const VariableTable& table) {
    reportLine("-- " + dateText());
    reportLine("-- " + timeText());
    reportLine("-- Tabella: " + table.title);
    reportLine(" ");
    reportLine();
    if (table.isEmpty()) reportLine(table.title + " Vuota");
    for (const VariableEntry& entry : table.entries) {
        reportLine(entry.name);
        reportLine(typeCodeText(entry.type));
        reportLine(flagText(entry.defined));
    }
    reportLine();
}

// Returns an empty text when every call fits, otherwise the message for the first that does not,
// in the order of the called table. A call of run with 4 arguments where 2 are defined gives "run
// chiamata con 4 parametri invece di 2".
Text checkCalls(const NameCountTable& defined, const NameCountTable& called) {
    for (const NameCountEntry& call : called.entries) {
        std::int16_t definedCount = 0;
        if (!defined.findCount(call.name, definedCount)) {
            return "--" + call.name + " --> non esiste; " + "controllare la scrittura del nome";
        }
        if (definedCount != call.paramCount) {
            return call.name + "  chiamata con " + decimalText(call.paramCount) +
                   " parametri invece di " + decimalText(definedCount);
        }
    }
    return "";
}

}  // namespace pelorin

namespace pelorin {

std::vector<UnresolvedCall> unresolvedCalls(const NameCountTable& defined,
                                            const NameCountTable& called) {
    std::vector<UnresolvedCall> found;
    for (const NameCountEntry& call : called.entries) {
        NameCountTable one;
        one.entries.push_back(call);
        Text message = checkCalls(defined, one);
        // Takes the address of the entry in called, not of the copy in one, which is gone after
        // this turn of the loop. The caller must therefore keep called alive and its entries
        // unchanged while it uses the result.
        if (!message.empty()) found.push_back({&call, std::move(message)});
    }
    return found;
}

}  // namespace pelorin
