/*
 * Cuts a byte stream into message bodies and puts the header on outgoing ones. Bytes collect in
 * one buffer, and next() takes at most one message or fault from its front per call, so a caller
 * repeats it until it yields none. After a fault the reader is lost: each further call first
 * searches for a Content-Length field, and normal parsing resumes from that field.
 */
#include "translator/lsp/framing.h"

#include <cctype>
#include <charconv>

namespace pelorin::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "Content-Length";

bool sameField(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative values, which bytes above 127
        // would be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The Content-Length of a header block, or false when it has none that fits.
bool contentLength(std::string_view headers, std::size_t& length) {
    bool found = false;
    while (!headers.empty()) {
        const auto lineEnd = headers.find("\r\n");
        const std::string_view line = headers.substr(0, lineEnd);
        headers.remove_prefix(lineEnd == std::string_view::npos ? headers.size() : lineEnd + 2);
        const auto colon = line.find(':');
        // One line without a colon spoils the whole block, even if a good length stood before it.
        if (colon == std::string_view::npos) return false;
        if (!sameField(trimmed(line.substr(0, colon)), kContentLength)) continue;
        const std::string_view value = trimmed(line.substr(colon + 1));
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be digits that fit: "7" passes, while "seven", "-1", "7x" and an
        // empty value fail. If the field is repeated, the last one counts.
        if (error != std::errc() || end != value.data() + value.size() || length > kMaxBody) {
            return false;
        }
        found = true;
    }
    return found;
}

}  // namespace

bool MessageReader::resynchronise() {
    // The next Content-Length field: the name, in any case, then a colon.
    const std::size_t size = buffer_.size();
    for (std::size_t at = 0; at < size; ++at) {
        const std::size_t nameEnd = at + kContentLength.size();
        // Keeps at most the last 13 bytes, one less than the 14 of the name, so a name split
        // between two reads is still found.
        if (nameEnd > size) {
            // The name may be cut across two pieces: its beginning waits.
            buffer_.erase(0, at);
            return false;
        }
        if (!sameField(std::string_view(buffer_).substr(at, kContentLength.size()),
                       kContentLength)) {
            continue;
        }
        std::size_t colon = nameEnd;
        while (colon < size && (buffer_[colon] == ' ' || buffer_[colon] == '\t')) ++colon;
        // Only blanks follow the name so far, so the colon may still come. The bound of 1,024
        // blanks keeps the reader from waiting on them for ever.
        if (colon == size && colon - nameEnd < 1024) {
            buffer_.erase(0, at);
            return false;
        }
        if (colon < size && buffer_[colon] == ':') {
            buffer_.erase(0, at);
            lost_ = false;
            return true;
        }
    }
    buffer_.clear();
    return false;
}

MessageReader::Next MessageReader::next() {
    // On success the buffer begins at the field itself; header fields that stood before it are
    // gone.
    if (lost_ && !resynchronise()) return {};
    const auto headerEnd = buffer_.find(kHeaderEnd);
    if (headerEnd == std::string::npos) {
        if (buffer_.size() > 64 * 1024) {  // no header is this long
            buffer_.clear();
            lost_ = true;
            return {Next::Kind::fault, "header block without an end"};
        }
        return {};
    }
    std::size_t length = 0;
    if (!contentLength(std::string_view(buffer_).substr(0, headerEnd), length)) {
        // Its body, of a length nobody knows, follows: what comes until the
        // next header that gives a length is lost with it.
        buffer_.erase(0, headerEnd + kHeaderEnd.size());
        lost_ = true;
        return {Next::Kind::fault, "header block without a usable Content-Length"};
    }
    const std::size_t bodyStart = headerEnd + kHeaderEnd.size();
    // Nothing is consumed until the body is complete, so the next call parses the same header
    // again.
    if (buffer_.size() - bodyStart < length) return {};
    Next message{Next::Kind::message, buffer_.substr(bodyStart, length)};
    buffer_.erase(0, bodyStart + length);
    return message;
}

std::string frameMessage(std::string_view body) {
    // The length counts bytes, not characters, as size() does for UTF-8 text.
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed.append(body);
    return framed;
}

}  // namespace pelorin::lsp
