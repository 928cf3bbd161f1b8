#include "translator/lsp/server.h"

#include <exception>

#include "robot_tools/version.h"
#include "translator/frontend/scanner.h"

namespace pelorin::lsp {
namespace {

json errorAnswer(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json answer(const json& id, json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// The invalid parameters of a request, told apart from the server's own faults.
struct BadParams {
    std::string why;
};

struct UnknownMethod {};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A file: URI as the path the translator names its source by. A '%' that is
// not followed by two hexadecimal digits makes it no URI at all.
Text sourceNameOf(const std::string& uri) {
    constexpr std::string_view kFile = "file://";
    if (uri.rfind(kFile, 0) != 0) return cp437Of(uri);
    std::string path;
    for (std::size_t i = kFile.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path.push_back(uri[i]);
            continue;
        }
        const int high = i + 1 < uri.size() ? hexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? hexDigit(uri[i + 2]) : -1;
        if (high < 0 || low < 0) throw BadParams{"Bad escape in the file URI: " + uri};
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return cp437Of(path);
}

std::string trimmedMessage(std::string_view cp437) {
    while (!cp437.empty() && cp437.front() == ' ') cp437.remove_prefix(1);
    while (!cp437.empty() && cp437.back() == ' ') cp437.remove_suffix(1);
    return utf8Of(cp437);
}

json positionJson(const EditorText& text, std::size_t offset) {
    const Position p = text.positionOf(offset);
    return {{"line", p.line}, {"character", p.character}};
}

json rangeJson(const EditorText& text, std::size_t start, std::size_t end) {
    return {{"start", positionJson(text, start)}, {"end", positionJson(text, end)}};
}

json rangeJson(const EditorText& text, const Symbol& symbol) {
    return rangeJson(text, symbol.start, symbol.end);
}

std::size_t offsetIn(const EditorText& text, const json& params) {
    const json& position = params.at("position");
    return text.offsetOf(
        {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()});
}

bool isName(const Symbol* symbol) {
    return symbol != nullptr && !symbol->text.empty() && isLetter(symbol->text.front());
}

std::string kindOf(TypeCode type) {
    switch (type) {
        case TypeCode::real:
            return "variable, real (STATIC COUNTER)";
        case TypeCode::point:
            return "constant point (PT)";
        case TypeCode::constant:
            return "numeric constant";
        case TypeCode::untyped:
            break;
    }
    return "subroutine parameter, untyped";
}

constexpr int kSymbolModule = 2;
constexpr int kSymbolFunction = 12;
constexpr int kSymbolVariable = 13;
constexpr int kSymbolKey = 20;  // no kind names a label; a key is the nearest

}  // namespace

std::vector<json> LanguageServer::receive(const std::string& body, Clock::time_point now) {
    json message;
    try {
        message = json::parse(body);
    } catch (const json::parse_error& e) {
        return {errorAnswer(nullptr, kParseError, std::string("Parse error: ") + e.what())};
    }
    return handle(message, now);
}

std::vector<json> LanguageServer::handle(const json& message, Clock::time_point now) {
    std::vector<json> out;
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // An answer to a request of ours: the server sends none, so there is none to take.
        if (message.is_object() && message.contains("id") &&
            (message.contains("result") || message.contains("error"))) {
            return out;
        }
        const json id = message.is_object() && message.contains("id") ? message["id"] : json();
        out.push_back(errorAnswer(id, kInvalidRequest, "Invalid Request"));
        return out;
    }
    const std::string method = message["method"].get<std::string>();
    const json params = message.contains("params") ? message["params"] : json::object();
    if (!message.contains("id")) {
        notification(method, params, now, out);
        return out;
    }
    const json& id = message["id"];
    if (!id.is_number_integer() && !id.is_string()) {
        out.push_back(errorAnswer(nullptr, kInvalidRequest, "Invalid Request: bad id"));
        return out;
    }
    if (method != "initialize" && !initialized_) {
        out.push_back(errorAnswer(id, kServerNotInitialized, "Server not initialized"));
        return out;
    }
    if (shutdownRequested_) {
        out.push_back(errorAnswer(id, kInvalidRequest, "Server is shutting down"));
        return out;
    }
    try {
        json result = request(method, params);
        for (json& pending : pendingOut_) out.push_back(std::move(pending));
        pendingOut_.clear();
        out.push_back(answer(id, std::move(result)));
    } catch (const UnknownMethod&) {
        out.push_back(errorAnswer(id, kMethodNotFound, "Method not found: " + method));
    } catch (const BadParams& bad) {
        pendingOut_.clear();
        out.push_back(errorAnswer(id, kInvalidParams, bad.why));
    } catch (const json::exception& e) {
        pendingOut_.clear();
        out.push_back(errorAnswer(id, kInvalidParams, std::string("Invalid params: ") + e.what()));
    } catch (const std::exception& e) {
        // Whatever else went wrong ends this request only, never the server.
        pendingOut_.clear();
        out.push_back(errorAnswer(id, kInternalError, std::string("Internal error: ") + e.what()));
    }
    return out;
}

json LanguageServer::request(const std::string& method, const json& params) {
    if (method == "initialize") {
        initialized_ = true;
        return initializeResult();
    }
    if (method == "shutdown") {
        shutdownRequested_ = true;
        return nullptr;
    }
    if (method == "textDocument/hover" || method == "textDocument/definition" ||
        method == "textDocument/documentSymbol") {
        Document& document = documentOf(params);
        settle(document, pendingOut_);
        if (method == "textDocument/hover") return hover(document, params);
        if (method == "textDocument/definition") return definition(document, params);
        return documentSymbols(document);
    }
    throw UnknownMethod{};
}

json LanguageServer::initializeResult() const {
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 1}}},
              {"hoverProvider", true},
              {"documentSymbolProvider", true},
              {"definitionProvider", true}}},
            {"serverInfo", {{"name", "pelorin-lsp"}, {"version", robot_tools::version}}}};
}

void LanguageServer::notification(const std::string& method, const json& params,
                                  Clock::time_point now, std::vector<json>& out) {
    if (method == "exit") {
        exitRequested_ = true;
        return;
    }
    if (!initialized_ || shutdownRequested_) return;
    try {
        if (method == "textDocument/didOpen") {
            const json& item = params.at("textDocument");
            const std::string uri = item.at("uri").get<std::string>();
            // A URI that names no file opens no document.
            Text sourceName = sourceNameOf(uri);
            const std::string text = item.at("text").get<std::string>();
            Document& document = documents_[uri];
            document.uri = uri;
            document.sourceName = std::move(sourceName);
            document.latest.reset();
            document.lastCompleted.reset();
            // Opening is no typing: the first diagnostics come at once.
            changed(document, text, now);
            out.push_back(translate(document));
        } else if (method == "textDocument/didChange") {
            Document& document = documentOf(params);
            const json& changes = params.at("contentChanges");
            if (!changes.empty()) {
                changed(document, changes.back().at("text").get<std::string>(),
                        now + std::chrono::milliseconds(options_.debounceMs));
            }
        } else if (method == "textDocument/didClose") {
            const std::string uri = params.at("textDocument").at("uri").get<std::string>();
            if (documents_.erase(uri) > 0) {
                out.push_back({{"jsonrpc", "2.0"},
                               {"method", "textDocument/publishDiagnostics"},
                               {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
            }
        }
    } catch (const json::exception&) {
        // A notification has no answer to carry an error: the message is dropped.
    } catch (const BadParams&) {
    } catch (const std::exception&) {
    }
}

LanguageServer::Document& LanguageServer::documentOf(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw BadParams{"Document not open: " + uri};
    return found->second;
}

void LanguageServer::changed(Document& document, std::string_view utf8, Clock::time_point due) {
    document.text = EditorText::fromUtf8(utf8);
    document.outline = Outline::of(document.text.cp437);
    document.due = due;
}

json LanguageServer::translate(Document& document) {
    document.due.reset();
    auto snapshot = std::make_shared<const TranslationSnapshot>(
        translateIsolated(document.text.cp437, document.sourceName, options_.limits));
    document.latest = snapshot;
    if (snapshot->completed()) document.lastCompleted = snapshot;
    return {{"jsonrpc", "2.0"},
            {"method", "textDocument/publishDiagnostics"},
            {"params", {{"uri", document.uri}, {"diagnostics", diagnostics(document)}}}};
}

void LanguageServer::settle(Document& document, std::vector<json>& out) {
    if (document.due) out.push_back(translate(document));
}

std::vector<json> LanguageServer::runDue(Clock::time_point now) {
    std::vector<json> out;
    for (auto& [uri, document] : documents_) {
        if (document.due && *document.due <= now) out.push_back(translate(document));
    }
    return out;
}

std::optional<Clock::time_point> LanguageServer::nextDue() const {
    std::optional<Clock::time_point> next;
    for (const auto& [uri, document] : documents_) {
        if (document.due && (!next || *document.due < *next)) next = document.due;
    }
    return next;
}

json LanguageServer::diagnostics(const Document& document) const {
    json list = json::array();
    if (!document.latest) return list;
    const EditorText& text = document.text;
    for (const Finding& finding : document.latest->findings) {
        std::size_t start = finding.offset;
        std::string message = trimmedMessage(finding.message);
        int severity = finding.kind == Finding::Kind::warning ? 2 : 1;
        if (finding.kind == Finding::Kind::runtime) {
            start = document.latest->reach;
            if (finding.exitCode > 0) {
                message = "Runtime error " + std::to_string(finding.exitCode) + ": " + message;
            }
        }
        if (start > text.cp437.size()) start = text.cp437.size();
        std::size_t end = start;
        const Symbol* symbol = document.outline.symbolAt(start);
        if (symbol != nullptr && symbol->start == start) {
            end = symbol->end;
        } else if (start < text.cp437.size() && text.cp437[start] != '\r' &&
                   text.cp437[start] != '\n') {
            end = start + 1;
        }
        list.push_back({{"range", rangeJson(text, start, end)},
                        {"severity", severity},
                        {"source", "pelorin"},
                        {"message", message}});
    }
    return list;
}

json LanguageServer::hover(Document& document, const json& params) {
    const Symbol* symbol = document.outline.symbolAt(offsetIn(document.text, params));
    if (!isName(symbol)) return nullptr;
    // The tables of the last translation that got as far as the name.
    const TranslationSnapshot* tables = document.latest.get();
    if (tables != nullptr && !tables->completed() && tables->reach <= symbol->start &&
        document.lastCompleted) {
        tables = document.lastCompleted.get();
    }
    if (tables == nullptr) return nullptr;
    const Text& name = symbol->text;
    std::vector<std::string> lines;
    for (const VariableEntry& entry : tables->variables) {
        if (sameText(entry.name, name)) {
            lines.push_back(kindOf(entry.type));
            break;
        }
    }
    for (const NameCountEntry& entry : tables->subroutines) {
        if (sameText(entry.name, name)) {
            lines.push_back("subroutine, " + std::to_string(entry.paramCount) +
                            (entry.paramCount == 1 ? " parameter" : " parameters"));
            break;
        }
    }
    for (const Text& label : tables->labels) {
        if (sameText(label, name)) {
            lines.push_back("label");
            break;
        }
    }
    if (lines.empty()) return nullptr;
    std::string value = utf8Of(name) + ": " + lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) value += "\n" + utf8Of(name) + ": " + lines[i];
    return {{"contents", {{"kind", "plaintext"}, {"value", value}}},
            {"range", rangeJson(document.text, *symbol)}};
}

json LanguageServer::definition(Document& document, const json& params) {
    const Outline& outline = document.outline;
    const Symbol* symbol = outline.symbolAt(offsetIn(document.text, params));
    if (!isName(symbol)) return nullptr;
    const Symbol* target = nullptr;
    const Symbol* previous = outline.before(symbol);
    const bool afterGoto = previous != nullptr && sameText(previous->text, "GOTO");
    if (const LabelDefinition* label = outline.labelNamed(symbol->text);
        label != nullptr && afterGoto) {
        target = &label->name;
    } else if (const Subroutine* subroutine = outline.subroutineNamed(symbol->text)) {
        target = &subroutine->name;
    } else if (label != nullptr) {
        target = &label->name;
    } else {
        target = outline.firstUseOf(symbol->text);
    }
    if (target == nullptr) return nullptr;
    return {{"uri", document.uri}, {"range", rangeJson(document.text, *target)}};
}

json LanguageServer::documentSymbols(const Document& document) const {
    const EditorText& text = document.text;
    const Outline& outline = document.outline;
    const auto labelsOf = [&](std::size_t owner) {
        json list = json::array();
        for (const LabelDefinition& label : outline.labels) {
            if (label.owner != owner) continue;
            list.push_back({{"name", utf8Of(label.name.text)},
                            {"kind", kSymbolKey},
                            {"detail", "label"},
                            {"range", rangeJson(text, label.name)},
                            {"selectionRange", rangeJson(text, label.name)}});
        }
        return list;
    };
    json top = json::array();
    for (std::size_t i = 0; i < outline.subroutines.size(); ++i) {
        const Subroutine& subroutine = outline.subroutines[i];
        json children = json::array();
        for (const Symbol& parameter : subroutine.parameters) {
            children.push_back({{"name", utf8Of(parameter.text)},
                                {"kind", kSymbolVariable},
                                {"detail", "parameter"},
                                {"range", rangeJson(text, parameter)},
                                {"selectionRange", rangeJson(text, parameter)}});
        }
        for (json& label : labelsOf(i + 1)) children.push_back(std::move(label));
        const std::size_t count = subroutine.parameters.size();
        top.push_back(
            {{"name", utf8Of(subroutine.name.text)},
             {"kind", kSymbolFunction},
             {"detail", std::to_string(count) + (count == 1 ? " parameter" : " parameters")},
             {"range", rangeJson(text, subroutine.whole.start, subroutine.whole.end)},
             {"selectionRange", rangeJson(text, subroutine.name)},
             {"children", children}});
    }
    for (json& label : labelsOf(0)) top.push_back(std::move(label));
    if (!outline.hasProgram) return top;
    return json::array({{{"name", utf8Of(outline.program.text)},
                         {"kind", kSymbolModule},
                         {"detail", "program"},
                         {"range", rangeJson(text, outline.whole.start, outline.whole.end)},
                         {"selectionRange", rangeJson(text, outline.program)},
                         {"children", top}}});
}

}  // namespace pelorin::lsp
