#pragma once
// The base protocol of the language server: each message is a header block
// ("Content-Length: N", other fields ignored) ending in an empty line, then N
// bytes of JSON.

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin::lsp {

// Takes the bytes as they come and hands out whole message bodies.
class MessageReader {
  public:
    void feed(std::string_view bytes) { buffer_.append(bytes); }

    struct Next {
        enum class Kind { none, message, fault };
        Kind kind = Kind::none;
        std::string body;  // message: the JSON text; fault: what was wrong
    };
    // The next message, a fault (a header block without a usable length, which
    // is dropped so that reading goes on after it), or none until more comes.
    Next next();

  private:
    std::string buffer_;
};

// The body with its header, ready to send.
std::string frameMessage(std::string_view body);

// Bodies larger than this are refused: no editor sends a source of that size.
inline constexpr std::size_t kMaxBody = 256u << 20;

}  // namespace pelorin::lsp
