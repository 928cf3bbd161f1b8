/*
 * Turns an incoming JSON-RPC message into the messages to send back, in sending order. Requests
 * pass from handle to request and on to the method that answers, while notifications change the
 * open documents and get no answer. A text change just stores the text and a due time; the
 * translation runs when runDue finds that time reached, or earlier when a question about the
 * document calls settle. Translating replaces the document's snapshot and outline together, and
 * the answering methods read those along with the text. Until initialize has come other requests
 * are refused, and after shutdown all are.
 */
#include "translator/lsp/server.h"

#include <exception>

#include "robot_tools/version.h"
#include "translator/frontend/scanner.h"

namespace pelorin::lsp {
namespace {

// The id is null where the request's own could not be read, as after a parse error.
json errorAnswer(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

// A null result is still an answer: the "result" member is sent with the value null, which is how
// hover and definition say that they found nothing.
json answer(const json& id, json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// The invalid parameters of a request, told apart from the server's own faults.
struct BadParams {
    std::string why;
};

struct UnknownMethod {};

// The value 0 to 15, or -1. Testing the characters one by one refuses signs and blanks too, so
// "%-1" is a bad escape.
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
    // A URI of another scheme serves whole as the name, its escapes left undecoded.
    if (uri.rfind(kFile, 0) != 0) return cp437Of(uri);
    std::string path;
    for (std::size_t i = kFile.size(); i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path.push_back(uri[i]);
            continue;
        }
        // The bounds are tested before the digits are read: a '%' with one character or none
        // behind it gives -1 here instead of a read past the end.
        const int high = i + 1 < uri.size() ? hexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? hexDigit(uri[i + 2]) : -1;
        if (high < 0 || low < 0) throw BadParams{"Bad escape in the file URI: " + uri};
        // "%2E" gives 2 * 16 + 14 = 46, the full stop. A character of several UTF-8 bytes is put
        // together byte by byte, so the conversion to code page 437 has to wait for the whole
        // path.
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

// Offsets count code page 437 characters, the client counts lines and UTF-16 units; the text maps
// one to the other, so the offset must belong to this very text.
json positionJson(const EditorText& text, std::size_t offset) {
    const Position p = text.positionOf(offset);
    return {{"line", p.line}, {"character", p.character}};
}

json rangeJson(const EditorText& text, std::size_t start, std::size_t end) {
    return {{"start", positionJson(text, start)}, {"end", positionJson(text, end)}};
}

json rangeJson(const EditorText& text, const Place& place) {
    return rangeJson(text, place.start, place.end);
}

// A missing or ill-typed member makes at() or get() throw a json::exception, which handle answers
// with kInvalidParams.
std::size_t offsetIn(const EditorText& text, const json& params) {
    const json& position = params.at("position");
    return text.offsetOf(
        {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()});
}

// A place that hover and definition answer for: a name of the program's
// variables, subroutines or labels (the program's own name is none).
bool isName(const Place* place) {
    // The empty test has to come before front(), which is undefined on an empty text.
    return place != nullptr && place->kind != MarkKind::program && !place->text.empty() &&
           isLetter(place->text.front());
}

// Past the point where the translation stopped it met nothing: there the
// editor's own word at the offset (a letter, then letters and digits) is all
// there is to go by. Empty when the offset is in no such word.
Place wordAt(const std::string& text, std::size_t offset) {
    // Clamping keeps the reads below inside the text.
    if (offset > text.size()) offset = text.size();
    // The search runs both ways from the offset, so a cursor just behind a word still finds it: in
    // "pick n" offset 4 gives start 0 and end 4.
    std::size_t start = offset;
    while (start > 0 && isLetterOrDigit(text[start - 1])) --start;
    std::size_t end = offset;
    while (end < text.size() && isLetterOrDigit(text[end])) ++end;
    // A run that begins with a digit, such as "3x", is no name. The first test also keeps
    // text[start] from being read at the end of the text.
    if (start == end || !isLetter(text[start])) return {};
    return {start, end, text.substr(start, end - start), MarkKind::name};
}

// A completed translation has nothing beyond its reach, even behind the end marker. In a stopped
// one the offset equal to the reach already counts as beyond.
bool beyondReach(const TranslationSnapshot& translation, std::size_t offset) {
    return !translation.completed() && offset >= translation.reach;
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

// These are the numbers of the protocol's SymbolKind, so they cannot be chosen freely.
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
            // Staying silent keeps two peers from answering each other's errors without end.
            return out;
        }
        // The id is echoed as it came if there is one: {"id": 8} is refused under id 8, the array
        // [1, 2] under null.
        const json id = message.is_object() && message.contains("id") ? message["id"] : json();
        out.push_back(errorAnswer(id, kInvalidRequest, "Invalid Request"));
        return out;
    }
    const std::string method = message["method"].get<std::string>();
    // Missing params become an empty object, so a method that needs a member fails in at() with a
    // json::exception and not on a null value.
    const json params = message.contains("params") ? message["params"] : json::object();
    // The absence of an id is what makes a notification. An id that is present but null goes on as
    // a request and is refused just below.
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
    // This refuses a second shutdown or initialize as well. The exit message is a notification and
    // has already branched off above.
    if (shutdownRequested_) {
        out.push_back(errorAnswer(id, kInvalidRequest, "Server is shutting down"));
        return out;
    }
    try {
        // The method runs before anything is put in the list, because settle may leave diagnostics
        // in pendingOut_. Those go out ahead of the answer, which is thus the last message.
        json result = request(method, params);
        for (json& pending : pendingOut_) out.push_back(std::move(pending));
        pendingOut_.clear();
        out.push_back(answer(id, std::move(result)));
    } catch (const UnknownMethod&) {
        // Nothing can be pending here: request throws UnknownMethod without having reached settle.
        // The type has no base class, so the std::exception handler would not catch it.
        out.push_back(errorAnswer(id, kMethodNotFound, "Method not found: " + method));
    } catch (const BadParams& bad) {
        pendingOut_.clear();
        out.push_back(errorAnswer(id, kInvalidParams, bad.why));
    } catch (const json::exception& e) {
        // json::exception derives from std::exception, so this handler must stand before the
        // general one, or bad parameters would be reported as an internal error.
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
        // Only the flag changes: the program goes on until the exit notification, and the flag
        // then makes its exit code 0.
        shutdownRequested_ = true;
        return nullptr;
    }
    if (method == "textDocument/hover" || method == "textDocument/definition" ||
        method == "textDocument/documentSymbol") {
        // An unknown document throws here, before any translation is started.
        Document& document = documentOf(params);
        // A change may still be in its quiet time. The client's position refers to the new text,
        // so the outline has to be rebuilt from it first, or old offsets would be applied to new
        // text.
        settle(document, pendingOut_);
        if (method == "textDocument/hover") return hover(document, params);
        if (method == "textDocument/definition") return definition(document, params);
        return documentSymbols(document);
    }
    throw UnknownMethod{};
}

// What is announced here must match the branches of request and notification. The value 1 for
// "change" asks for the full text with each change, and didChange relies on that.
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
    // The exit test comes before the life-cycle test, because exit has to work without initialize
    // and after shutdown.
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
            // The entry is made after the URI and the text have been read, so a malformed message
            // leaves no half-filled document behind. Opening the same URI again reuses the entry.
            Document& document = documents_[uri];
            document.uri = uri;
            document.sourceName = std::move(sourceName);
            document.latest.reset();
            // Tables of the text opened earlier under this URI must not answer hovers in the new
            // one.
            document.lastCompleted.reset();
            // Opening is no typing: the first diagnostics come at once.
            changed(document, text, now);
            // This clears the due time that changed has just set, so runDue does not translate the
            // same text again.
            out.push_back(translate(document));
        } else if (method == "textDocument/didChange") {
            Document& document = documentOf(params);
            const json& changes = params.at("contentChanges");
            if (!changes.empty()) {
                // The last change holds the whole text, so those before it can be skipped. Each
                // message moves the due time on: with 100 ms, changes at 0 and 60 are translated
                // at 160.
                changed(document, changes.back().at("text").get<std::string>(),
                        now + std::chrono::milliseconds(options_.debounceMs));
            }
        } else if (method == "textDocument/didClose") {
            const std::string uri = params.at("textDocument").at("uri").get<std::string>();
            // A document that was not open publishes nothing. For one that was, the empty list
            // clears the marks in the editor, and a waiting translation vanishes with the entry.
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

// The reference points into the map and holds until the document is closed; opening others does
// not move it.
LanguageServer::Document& LanguageServer::documentOf(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto found = documents_.find(uri);
    if (found == documents_.end()) throw BadParams{"Document not open: " + uri};
    return found->second;
}

// The snapshot and outline still describe the former text until translate runs, so nothing may
// combine them with the new text before that.
void LanguageServer::changed(Document& document, std::string_view utf8, Clock::time_point due) {
    document.text = EditorText::fromUtf8(utf8);
    document.due = due;
}

json LanguageServer::translate(Document& document) {
    document.due.reset();
    // The snapshot is shared and constant, so latest and lastCompleted can be the same object
    // without a copy.
    auto snapshot = std::make_shared<const TranslationSnapshot>(
        translateIsolated(document.text.cp437, document.sourceName, options_.limits));
    document.latest = snapshot;
    document.outline = Outline::of(*snapshot, document.text.cp437.size());
    // A translation that stopped leaves the older complete tables in place, and hover falls back
    // on them. The diagnostics below read document.latest, so they have to come after it is set.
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
        // A due time equal to now counts as reached. translate clears it, so a second call for the
        // same change yields nothing.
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
    const TranslationSnapshot& latest = *document.latest;
    for (std::size_t i = 0; i < latest.findings.size(); ++i) {
        const Finding& finding = latest.findings[i];
        std::size_t start = finding.offset;
        std::string message = trimmedMessage(finding.message);
        // The protocol's severities: 1 is an error, 2 a warning.
        int severity = finding.kind == Finding::Kind::warning ? 2 : 1;
        if (finding.kind == Finding::Kind::runtime) {
            // A runtime finding is placed where the translation had got to, not at its own offset.
            start = latest.reach;
            if (finding.exitCode > 0) {
                message = "Runtime error " + std::to_string(finding.exitCode) + ": " + message;
            }
        }
        if (start > text.cp437.size()) start = text.cp437.size();
        // findingEnds runs parallel to findings by index. Where it is shorter the end falls back
        // to the start, and the case below picks the width.
        std::size_t end = i < latest.findingEnds.size() ? latest.findingEnds[i] : start;
        if (end > text.cp437.size()) end = text.cp437.size();
        if (end <= start) {
            // No symbol starts there: the character itself, unless it ends a line.
            end = start;
            // The size is tested first, since a start clamped to the end of the text has no
            // character to look at.
            if (start < text.cp437.size() && text.cp437[start] != '\r' &&
                text.cp437[start] != '\n') {
                end = start + 1;
            }
        }
        list.push_back({{"range", rangeJson(text, start, end)},
                        {"severity", severity},
                        {"source", "pelorin"},
                        {"message", message}});
    }
    return list;
}

json LanguageServer::hover(Document& document, const json& params) {
    const std::size_t offset = offsetIn(document.text, params);
    const TranslationSnapshot* tables = document.latest.get();
    if (tables == nullptr) return nullptr;
    Place name;
    if (const Place* place = document.outline.placeAt(offset)) {
        // A place that is no name ends the search; it does not fall through to the editor's word.
        if (!isName(place)) return nullptr;
        name = *place;
    } else if (beyondReach(*tables, offset)) {
        // The tables of the last translation that got as far as the name.
        name = wordAt(document.text.cp437, offset);
        if (name.text.empty()) return nullptr;
        // Older tables give the kind only; the range still comes from the present text. Without a
        // completed translation the partial tables have to do.
        if (document.lastCompleted) tables = document.lastCompleted.get();
    } else {
        // The translation went past this offset and met no name there, as in a comment.
        return nullptr;
    }
    std::vector<std::string> lines;
    // The tables are searched one after the other, so a name that is both a variable and a label
    // gets two lines, one for each.
    for (const VariableEntry& entry : tables->variables) {
        if (sameText(entry.name, name.text)) {
            lines.push_back(kindOf(entry.type));
            break;
        }
    }
    for (const NameCountEntry& entry : tables->subroutines) {
        if (sameText(entry.name, name.text)) {
            lines.push_back("subroutine, " + std::to_string(entry.paramCount) +
                            (entry.paramCount == 1 ? " parameter" : " parameters"));
            break;
        }
    }
    for (const Text& label : tables->labels) {
        if (sameText(label, name.text)) {
            lines.push_back("label");
            break;
        }
    }
    if (lines.empty()) return nullptr;
    const std::string shown = utf8Of(name.text);
    std::string value = shown + ": " + lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) value += "\n" + shown + ": " + lines[i];
    return {{"contents", {{"kind", "plaintext"}, {"value", value}}},
            {"range", rangeJson(document.text, name)}};
}

json LanguageServer::definition(Document& document, const json& params) {
    const Outline& outline = document.outline;
    const std::size_t offset = offsetIn(document.text, params);
    // The target points into the document's outline, so no translation may run between finding it
    // and building the answer.
    const Place* target = nullptr;
    if (const Place* place = outline.placeAt(offset)) {
        if (!isName(place)) return nullptr;
        // The kind of use selects the table: a call looks among the subroutines and a jump among
        // the labels, so a variable of the same name does not get in the way.
        switch (place->kind) {
            case MarkKind::call:
                target = outline.subroutineNamed(place->text);
                break;
            case MarkKind::jump:
                target = outline.labelNamed(place->text);
                break;
            case MarkKind::subroutine:
            case MarkKind::parameter:
            case MarkKind::label:
                target = place;
                break;
            default:
                target = outline.declarationOf(place->text);
                if (target == nullptr) target = outline.subroutineNamed(place->text);
                if (target == nullptr) target = outline.labelNamed(place->text);
                break;
        }
    } else if (document.latest && beyondReach(*document.latest, offset)) {
        // Where the translation did not get to, a word whose definition it met before.
        const Place word = wordAt(document.text.cp437, offset);
        if (word.text.empty()) return nullptr;
        // A bare word has no kind to go by, so the tables are tried in turn. They belong to the
        // present outline; offsets from an older translation would not fit this text.
        target = outline.subroutineNamed(word.text);
        if (target == nullptr) target = outline.labelNamed(word.text);
        if (target == nullptr) target = outline.declarationOf(word.text);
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
    // The index is needed because a label's owner is the subroutine's index plus one. Skipping a
    // nameless subroutine does not shift the owners of those after it.
    for (std::size_t i = 0; i < outline.subroutines.size(); ++i) {
        const Subroutine& subroutine = outline.subroutines[i];
        if (subroutine.name.text.empty()) continue;  // stopped before its name
        json children = json::array();
        for (const Place& parameter : subroutine.parameters) {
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
    // Owner 0 is the main program. Its labels follow the subroutines whatever their position in
    // the text.
    for (json& label : labelsOf(0)) top.push_back(std::move(label));
    if (!outline.program) return top;
    // The explicit json::array keeps the single program symbol in a list, the same shape as the
    // answer without a program name.
    return json::array({{{"name", utf8Of(outline.program->text)},
                         {"kind", kSymbolModule},
                         {"detail", "program"},
                         {"range", rangeJson(text, outline.whole.start, outline.whole.end)},
                         {"selectionRange", rangeJson(text, *outline.program)},
                         {"children", top}}});
}

}  // namespace pelorin::lsp
