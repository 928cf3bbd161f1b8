#pragma once
// The language server's methods: life cycle, full-text sync, diagnostics after
// a quiet time, hover, document symbols and definitions. It takes one message
// at a time and answers with the messages to send; the program around it
// moves the bytes and keeps the time.

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "translator/lsp/editor_text.h"
#include "translator/lsp/editor_translation.h"
#include "translator/lsp/outline.h"

namespace pelorin::lsp {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct ServerOptions {
    int debounceMs = 250;  // quiet time after a change before translating
    TranslationLimits limits;
};

class LanguageServer {
  public:
    explicit LanguageServer(ServerOptions options = {}) : options_(options) {}

    // One message body as it came (JSON text); malformed JSON gets the error answer.
    std::vector<json> receive(const std::string& body, Clock::time_point now = Clock::now());
    std::vector<json> handle(const json& message, Clock::time_point now = Clock::now());

    // Translates the documents whose quiet time is over at `now`; their diagnostics.
    std::vector<json> runDue(Clock::time_point now);
    // When the next translation is due, if one is waiting.
    std::optional<Clock::time_point> nextDue() const;

    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return shutdownRequested_ ? 0 : 1; }

  private:
    struct Document {
        std::string uri;
        Text sourceName;
        EditorText text;
        Outline outline;  // of the latest translation, which read the text above
        std::optional<Clock::time_point> due;
        std::shared_ptr<const TranslationSnapshot> latest;
        std::shared_ptr<const TranslationSnapshot> lastCompleted;
    };

    json request(const std::string& method, const json& params);
    void notification(const std::string& method, const json& params, Clock::time_point now,
                      std::vector<json>& out);
    json initializeResult() const;
    Document& documentOf(const json& params);
    void changed(Document& document, std::string_view utf8, Clock::time_point now);
    json translate(Document& document);
    // Brings a document's translation up to date before a question about it.
    void settle(Document& document, std::vector<json>& out);

    json hover(Document& document, const json& params);
    json definition(Document& document, const json& params);
    json documentSymbols(const Document& document) const;
    json diagnostics(const Document& document) const;

    ServerOptions options_;
    std::map<std::string, Document> documents_;
    bool initialized_ = false;
    bool shutdownRequested_ = false;
    bool exitRequested_ = false;
    std::vector<json> pendingOut_;
};

// JSON-RPC error codes.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;

}  // namespace pelorin::lsp
