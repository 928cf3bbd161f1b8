#include "platform/host/terminal/key_decoder.h"

#include <array>
#include <map>

#include "platform/host/cp437/cp437.h"

namespace platform::terminal {
namespace {

constexpr KeyCode enterKey = 0x1C0D;
constexpr KeyCode backspaceKey = 0x0E08;
constexpr KeyCode escapeKey = 0x011B;
constexpr KeyCode ctrlCKey = 0x2E03;
constexpr KeyCode tabKey = 0x0F09;

KeyCode extended(std::uint8_t scan) {
    return static_cast<KeyCode>(scan << 8);
}

// The final byte of "ESC [ x" or "ESC O x".
KeyCode cursorKey(char final) {
    switch (final) {
        case 'A':
            return extended(0x48);
        case 'B':
            return extended(0x50);
        case 'C':
            return extended(0x4D);
        case 'D':
            return extended(0x4B);
        case 'H':
            return extended(0x47);
        case 'F':
            return extended(0x4F);
        case 'P':
            return extended(0x3B);
        case 'Q':
            return extended(0x3C);
        case 'R':
            return extended(0x3D);
        case 'S':
            return extended(0x3E);
        default:
            return 0;
    }
}

// The number of "ESC [ n ~".
KeyCode numberedKey(int number) {
    static const std::map<int, std::uint8_t> scans = {
        {1, 0x47},  {2, 0x52},  {3, 0x53},  {4, 0x4F},  {5, 0x49},  {6, 0x51},
        {11, 0x3B}, {12, 0x3C}, {13, 0x3D}, {14, 0x3E}, {15, 0x3F}, {17, 0x40},
        {18, 0x41}, {19, 0x42}, {20, 0x43}, {21, 0x44}};
    auto found = scans.find(number);
    return found == scans.end() ? 0 : extended(found->second);
}

// Length of the escape sequence at the start of `bytes` (which begins with ESC),
// and the key it stands for (0 for one that is not known).
std::size_t escapeSequence(std::string_view bytes, KeyCode& key) {
    key = 0;
    if (bytes.size() < 2 || (bytes[1] != '[' && bytes[1] != 'O')) {
        key = escapeKey;
        return 1;
    }
    std::size_t at = 2;
    int number = 0;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
        if (bytes[at] != ';') number = number * 10 + (bytes[at] - '0');
        ++at;
    }
    if (at == bytes.size()) return at;  // cut off: dropped
    key = bytes[at] == '~' ? numberedKey(number) : cursorKey(bytes[at]);
    return at + 1;
}

KeyCode plainKey(std::uint8_t c) {
    switch (c) {
        case '\r':
        case '\n':
            return enterKey;
        case 0x7F:
        case 0x08:
            return backspaceKey;
        case 0x03:
            return ctrlCKey;
        case '\t':
            return tabKey;
        default:
            return c;
    }
}

std::size_t utf8Length(std::uint8_t lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::uint8_t cp437FromUnicode(char32_t codePoint) {
    static const std::map<char32_t, std::uint8_t> reverse = [] {
        std::map<char32_t, std::uint8_t> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            table.emplace(cp437ToUnicode(static_cast<unsigned char>(byte)),
                          static_cast<std::uint8_t>(byte));
        return table;
    }();
    if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
    auto found = reverse.find(codePoint);
    return found == reverse.end() ? 0 : found->second;
}

std::vector<KeyCode> KeyDecoder::decode(std::string_view bytes) {
    std::string input = pending_ + std::string(bytes);
    pending_.clear();
    std::vector<KeyCode> keys;
    std::size_t at = 0;
    while (at < input.size()) {
        auto c = static_cast<std::uint8_t>(input[at]);
        if (c == 0x1B) {
            KeyCode key = 0;
            at += escapeSequence(std::string_view(input).substr(at), key);
            if (key != 0) keys.push_back(key);
            continue;
        }
        if (c < 0x80) {
            keys.push_back(plainKey(c));
            ++at;
            continue;
        }
        std::size_t length = utf8Length(c);
        if (at + length > input.size()) {
            pending_ = input.substr(at);
            break;
        }
        char32_t codePoint = length == 1 ? 0 : c & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            codePoint = codePoint << 6 | (static_cast<std::uint8_t>(input[at + i]) & 0x3F);
        if (std::uint8_t byte = cp437FromUnicode(codePoint); byte >= 0x80) keys.push_back(byte);
        at += length;
    }
    return keys;
}

}  // namespace platform::terminal
