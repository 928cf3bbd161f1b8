#include "translator/lsp/outline.h"

#include "translator/frontend/diagnostics.h"
#include "translator/frontend/findings.h"
#include "translator/frontend/report.h"
#include "translator/frontend/scanner.h"

namespace pelorin::lsp {
namespace {

constexpr char kCtrlZ = '\x1A';

bool isWord(const Symbol& symbol, std::string_view word) {
    return sameText(symbol.text, word);
}

bool isName(const Symbol& symbol) {
    return !symbol.text.empty() && isLetter(symbol.text.front());
}

// The scanner stops a run at a malformed number; reading for the outline
// takes the report and the finding away and goes on after it.
struct QuietScan {
    QuietScan() {
        setReportCapture(&ignored);
        setFindingSink([](const Finding&) {});
    }
    ~QuietScan() {
        setReportCapture(nullptr);
        setFindingSink(nullptr);
    }
    std::string ignored;
};

std::vector<Symbol> readSymbols(const std::string& cp437) {
    QuietScan quiet;
    Scanner s;
    s.openText(cp437, "outline");
    std::vector<Symbol> symbols;
    for (;;) {
        try {
            s.peekSymbol();
        } catch (const RunEnd&) {
            s.cursor = s.symbolStart + 1;  // past the number's first character
            continue;
        }
        const char first = s.at(s.cursor);
        if (first == kEndMarker || first == kCtrlZ) break;
        const std::size_t start = s.symbolStart;
        symbols.push_back({start, start + s.symbolText.size(), std::string(s.symbolText)});
        if (s.symbolText == "!") {
            s.readComment();
            if (s.at(s.cursor) != '\r') break;  // the comment ran to the end marker
            continue;
        }
        s.acceptSymbol();
    }
    return symbols;
}

const char* const kKeywords[] = {
    "SUBR",     "ENDSUBR",    "PARAMETER", "CONST", "VAR",   "END",    "PT",     "IF",
    "THEN",     "ELSE",       "ENDIF",     "FOR",   "TO",    "STEP",   "ENDFOR", "GRASP",
    "RELEASE",  "MOVETO",     "DMOVETO",   "GOTO",  "DELAY", "LINEAR", "SPEED",  "SETPORT",
    "WAITPORT", "PORTSTATUS", "FROMPT",    "sin",   "asin",  "cos",    "acos",   "tan",
    "atan",     "ln",         "aln",       "f"};

bool isKeyword(const Symbol& symbol) {
    for (const char* word : kKeywords) {
        if (isWord(symbol, word)) return true;
    }
    return false;
}

}  // namespace

Outline Outline::of(const std::string& cp437) {
    Outline outline;
    outline.symbols = readSymbols(cp437);
    outline.whole = {0, cp437.size()};
    const std::vector<Symbol>& s = outline.symbols;
    const auto text = [&](std::size_t i) { return i < s.size() ? s[i].text : Text(); };

    std::size_t i = 0;
    if (s.size() >= 2 && isName(s[0]) && s[1].text == ":") {
        outline.hasProgram = true;
        outline.program = s[0];
        i = 2;
    }
    std::size_t owner = 0;
    for (; i < s.size(); ++i) {
        if (isWord(s[i], "SUBR") && i + 1 < s.size() && isName(s[i + 1])) {
            Subroutine subroutine{s[i + 1], {s[i].start, cp437.size()}, {}};
            std::size_t j = i + 2;
            if (j < s.size() && isWord(s[j], "PARAMETER")) {
                for (++j; j < s.size() && isName(s[j]); j += 2) {
                    subroutine.parameters.push_back(s[j]);
                    if (text(j + 1) != ",") break;
                }
            }
            outline.subroutines.push_back(subroutine);
            owner = outline.subroutines.size();
            i = j - 1;
        } else if (isWord(s[i], "ENDSUBR") && owner > 0) {
            outline.subroutines[owner - 1].whole.end = s[i].end;
            owner = 0;
        } else if (isName(s[i]) && !isKeyword(s[i]) && text(i + 1) == ":" && text(i + 2) != "=") {
            outline.labels.push_back({s[i], owner});
        }
    }
    return outline;
}

const Symbol* Outline::symbolAt(std::size_t offset) const {
    for (const Symbol& symbol : symbols) {
        if (symbol.start > offset) break;
        if (offset <= symbol.end) return &symbol;
    }
    return nullptr;
}

const Symbol* Outline::before(const Symbol* symbol) const {
    return symbol == nullptr || symbol == symbols.data() ? nullptr : symbol - 1;
}

const Subroutine* Outline::subroutineNamed(std::string_view name) const {
    for (const Subroutine& subroutine : subroutines) {
        if (sameText(subroutine.name.text, name)) return &subroutine;
    }
    return nullptr;
}

const LabelDefinition* Outline::labelNamed(std::string_view name) const {
    for (const LabelDefinition& label : labels) {
        if (sameText(label.name.text, name)) return &label;
    }
    return nullptr;
}

const Symbol* Outline::firstUseOf(std::string_view name) const {
    for (const Symbol& symbol : symbols) {
        if (isName(symbol) && !isKeyword(symbol) && sameText(symbol.text, name)) return &symbol;
    }
    return nullptr;
}

}  // namespace pelorin::lsp
