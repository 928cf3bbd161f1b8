/*
 * Feeds the client's bytes to the message reader, hands each complete message to the server with
 * the caller's time and returns the framed replies as one string. Work that has come due leaves
 * through the same framing in tick.
 */
#include "translator/lsp/session.h"

namespace pelorin::lsp {

std::string Session::framed(const std::vector<json>& messages) {
    std::string bytes;
    for (const json& message : messages) {
        // A text that is not UTF-8 is mended rather than refused.
        bytes += frameMessage(message.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return bytes;
}

std::string Session::receive(std::string_view bytes, Clock::time_point now) {
    reader_.feed(bytes);
    std::string out;
    // Tested before every message, so whatever is queued behind the one that requests the exit
    // stays unhandled.
    while (!ended()) {
        MessageReader::Next next = reader_.next();
        if (next.kind == MessageReader::Next::Kind::none) break;
        if (next.kind == MessageReader::Next::Kind::fault) {
            // A fault yields no request to answer, hence the null id; the loop then goes on.
            out += framed({{{"jsonrpc", "2.0"},
                            {"id", nullptr},
                            {"error", {{"code", kParseError}, {"message", next.body}}}}});
        } else {
            out += framed(server_.receive(next.body, now));
        }
    }
    return out;
}

std::string Session::tick(Clock::time_point now) {
    return framed(server_.runDue(now));
}

}  // namespace pelorin::lsp
