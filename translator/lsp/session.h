#pragma once
// A connection of the language server: bytes from the client in, framed
// messages out. The program feeds it standard input; tests feed it strings.

#include <string>
#include <string_view>

#include "translator/lsp/framing.h"
#include "translator/lsp/server.h"

namespace pelorin::lsp {

class Session {
  public:
    explicit Session(ServerOptions options = {}) : server_(options) {}

    // What to send in answer to these bytes (whole messages only; the rest waits).
    std::string receive(std::string_view bytes, Clock::time_point now = Clock::now());
    // What to send for the translations due at `now`.
    std::string tick(Clock::time_point now = Clock::now());

    std::optional<Clock::time_point> nextDue() const { return server_.nextDue(); }
    bool ended() const { return server_.exitRequested(); }
    int exitCode() const { return server_.exitCode(); }

  private:
    static std::string framed(const std::vector<json>& messages);

    LanguageServer server_;
    MessageReader reader_;
};

}  // namespace pelorin::lsp
