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
    // The next message, a fault, or none until more comes. A header block
    // without a usable length is a fault: it is dropped with what follows it
    // (its body) up to the next Content-Length field, where reading goes on.
    Next next();

  private:
    // Drops bytes up to the next Content-Length field; false until one comes.
    bool resynchronise();

    std::string buffer_;
    bool lost_ = false;  // after a fault, until the next Content-Length field
};

// The body with its header, ready to send.
std::string frameMessage(std::string_view body);

// Bodies larger than this are refused: no editor sends a source of that size.
inline constexpr std::size_t kMaxBody = 256u << 20;

}  // namespace pelorin::lsp
