/*
 * Splits terminal input into escape sequences, ASCII bytes and UTF-8 characters, and gives a PC
 * key code for each one it knows. KeyDecoder::decode walks the bytes and hands them to
 * escapeSequence, plainKey or cp437FromUnicode; the helpers below these choose scan codes from
 * tables and ranges. The only state kept between calls is the start of a UTF-8 character that was
 * cut off. An escape sequence must therefore arrive whole in one call.
 */
#include "platform/host/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/host/cp437/cp437.h"

namespace platform::terminal {
namespace {

// Scan code in the high byte, character in the low one: Enter is scan 1Ch with character 0Dh.
constexpr KeyCode enterKey = 0x1C0D;
constexpr KeyCode backspaceKey = 0x0E08;
constexpr KeyCode escapeKey = 0x011B;
constexpr KeyCode tabKey = 0x0F09;
constexpr KeyCode shiftTabKey = 0x0F00;

KeyCode key(std::uint8_t scan, std::uint8_t character = 0) {
    return static_cast<KeyCode>(scan << 8 | character);
}

// The scan code of each printable character on the PC's US keyboard.
std::uint8_t scanOf(std::uint8_t c) {
    // Built at the first call. Characters in no row keep 0, which altKey takes to mean that there
    // is no such key.
    static const std::array<std::uint8_t, 128> scans = [] {
        std::array<std::uint8_t, 128> table{};
        // Gives neighbouring keys consecutive scan codes, the same with and without Shift. Both
        // strings must be equally long, as one index serves both. In the row from 2Bh, 'x' is at
        // index 2, so 'x' and 'X' get 2Dh.
        auto row = [&table](std::string_view keys, std::string_view shifted, std::uint8_t first) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                auto scan = static_cast<std::uint8_t>(first + i);
                table[static_cast<std::uint8_t>(keys[i])] = scan;
                table[static_cast<std::uint8_t>(shifted[i])] = scan;
            }
        };
        row("1234567890-=", "!@#$%^&*()_+", 0x02);
        row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
        row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
        row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
        table[' '] = 0x39;
        return table;
    }();
    return c < 0x80 ? scans[c] : 0;
}

// Alt with a character key: the scan code alone (Alt-1 ... Alt-= have their own).
KeyCode altKey(std::uint8_t c) {
    // Alt-1 gives 78h and Alt-9 gives 80h; 0, - and = follow on from there.
    if (c >= '1' && c <= '9') return key(static_cast<std::uint8_t>(0x78 + c - '1'));
    if (c == '0') return key(0x81);
    if (c == '-') return key(0x82);
    if (c == '=') return key(0x83);
    if (c == 0x7F || c == 0x08) return key(0x0E);
    if (c == '\r') return key(0x1C);
    if (c == '\t') return key(0xA5);
    std::uint8_t scan = scanOf(c);
    return scan == 0 ? KeyCode{0} : key(scan);
}

// The bits match the terminal's modifier parameter less one: parameter 5 gives 4, Ctrl, and 3
// gives 2, Alt.
enum Modifier : int { shift = 1, alt = 2, ctrl = 4 };

// The cursor and editing keys: scan codes plain, with Ctrl and with Alt
// (Shift gives the plain code; the BIOS tells it only by its flags).
struct EditingKey {
    std::uint8_t plain, ctrl, alt;
};
constexpr EditingKey up{0x48, 0x8D, 0x98}, down{0x50, 0x91, 0xA0}, right{0x4D, 0x74, 0x9D},
    left{0x4B, 0x73, 0x9B}, home{0x47, 0x77, 0x97}, end{0x4F, 0x75, 0x9F}, pageUp{0x49, 0x84, 0x99},
    pageDown{0x51, 0x76, 0xA1}, insert{0x52, 0x92, 0xA2}, del{0x53, 0x93, 0xA3};

KeyCode editingKey(EditingKey k, int modifiers) {
    // With both held, Ctrl wins over Alt here, while functionKey tests Alt first.
    if (modifiers & ctrl) return key(k.ctrl);
    if (modifiers & alt) return key(k.alt);
    return key(k.plain);
}

// F1 to F12 (number 1 to 12) with their Shift, Ctrl and Alt forms.
KeyCode functionKey(int number, int modifiers) {
    // F11 and F12 lie outside the F1 to F10 ranges, and each modifier moves them on by a pair. F12
    // is 86h, with Shift 88h, with Ctrl 8Ah and with Alt 8Ch.
    if (number > 10) {
        auto base = static_cast<std::uint8_t>(0x85 + number - 11);
        if (modifiers & alt) return key(static_cast<std::uint8_t>(base + 6));
        if (modifiers & ctrl) return key(static_cast<std::uint8_t>(base + 4));
        if (modifiers & shift) return key(static_cast<std::uint8_t>(base + 2));
        return key(base);
    }
    // Each form of F1 to F10 is a run of ten codes, so Ctrl-F10 is 5Eh + 9 = 67h.
    auto offset = static_cast<std::uint8_t>(number - 1);
    if (modifiers & alt) return key(static_cast<std::uint8_t>(0x68 + offset));
    if (modifiers & ctrl) return key(static_cast<std::uint8_t>(0x5E + offset));
    if (modifiers & shift) return key(static_cast<std::uint8_t>(0x54 + offset));
    return key(static_cast<std::uint8_t>(0x3B + offset));
}

// The final byte of "ESC [ x", "ESC [ 1 ; m x" or "ESC O x".
KeyCode finalKey(char final, int modifiers) {
    switch (final) {
        case 'A':
            return editingKey(up, modifiers);
        case 'B':
            return editingKey(down, modifiers);
        case 'C':
            return editingKey(right, modifiers);
        case 'D':
            return editingKey(left, modifiers);
        case 'H':
            return editingKey(home, modifiers);
        case 'F':
            return editingKey(end, modifiers);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            // 'P' to 'S' are F1 to F4: 'Q' - 'P' + 1 is 2.
            return functionKey(final - 'P' + 1, modifiers);
        case 'Z':
            return shiftTabKey;
        default:
            return 0;
    }
}

// The number of "ESC [ n ~" or "ESC [ n ; m ~".
KeyCode numberedKey(int number, int modifiers) {
    switch (number) {
        case 1:
        case 7:
            return editingKey(home, modifiers);
        case 2:
            return editingKey(insert, modifiers);
        case 3:
            return editingKey(del, modifiers);
        case 4:
        case 8:
            return editingKey(end, modifiers);
        case 5:
            return editingKey(pageUp, modifiers);
        case 6:
            return editingKey(pageDown, modifiers);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // The terminal's numbers skip 16 and 22, so the amount taken off grows by one after
            // each gap: 15 is F5, 17 is F6, 21 is F10 and 23 is F11.
            return functionKey(number - 10, modifiers);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(number - 11, modifiers);
        case 23:
        case 24:
            return functionKey(number - 12, modifiers);
        default:
            return 0;
    }
}

// Length of the escape sequence at the start of `bytes` (which begins with ESC),
// and the key it stands for (0 for one that is not known). ESC before a
// character is that character with Alt, as terminals send Meta.
std::size_t escapeSequence(std::string_view bytes, KeyCode& found) {
    found = 0;
    if (bytes.size() < 2) {
        found = escapeKey;
        return 1;
    }
    // '[' and 'O' are taken as the start of a longer sequence, not as characters typed with Alt.
    if (bytes[1] != '[' && bytes[1] != 'O') {
        auto c = static_cast<std::uint8_t>(bytes[1]);
        if (c == 0x1B) {
            found = key(0x01);  // Alt-Esc
            return 2;
        }
        found = c < 0x80 ? altKey(c) : 0;
        // Where Alt has no code for the character, only the ESC is used up, as the Escape key. The
        // next byte is then decoded by itself, so ESC before a UTF-8 character gives Escape and
        // that character.
        if (found == 0) found = escapeKey;
        return found == escapeKey ? 1 : 2;
    }
    std::size_t at = 2;
    // "ESC [ [ A" to "ESC [ [ E": F1 to F5 of the Linux console.
    if (bytes[1] == '[' && at < bytes.size() && bytes[at] == '[') {
        if (at + 1 == bytes.size()) return bytes.size();
        char letter = bytes[at + 1];
        if (letter >= 'A' && letter <= 'E') found = functionKey(letter - 'A' + 1, 0);
        return at + 2;
    }
    // The second number defaults to 1, which means no modifier, for sequences that carry none.
    // "1;5D" leaves 1 and 5, so the modifiers are 4 and the key is Ctrl-Left.
    std::array<int, 2> numbers{0, 1};
    std::size_t count = 0;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
        if (bytes[at] == ';') {
            // An empty parameter counts as 0. Parameters after the second are stepped over but not
            // stored.
            if (++count < numbers.size()) numbers[count] = 0;
        } else if (count < numbers.size()) {
            numbers[count] = numbers[count] * 10 + (bytes[at] - '0');
        }
        ++at;
    }
    if (at == bytes.size()) return at;  // cut off: dropped
    // A modifier given as 0 or left empty would otherwise become -1, which has every bit set.
    int modifiers = std::max(numbers[1] - 1, 0);
    found = bytes[at] == '~' ? numberedKey(numbers[0], modifiers) : finalKey(bytes[at], modifiers);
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
        case '\t':
            return tabKey;
        case 0x00:
            return key(0x03);  // Ctrl-@
        case 0x1C:
            return key(0x2B, c);  // Ctrl-backslash
        case 0x1D:
            return key(0x1B, c);  // Ctrl-]
        case 0x1E:
            return key(0x07, c);  // Ctrl-^
        case 0x1F:
            return key(0x0C, c);  // Ctrl-_
        default:
            break;
    }
    // Control codes take the scan code of their letter: 03h is 'c', scan 2Eh, so the key is 2E03h.
    // Backspace, Tab and Enter are among these codes and must be caught by the switch first.
    if (c >= 0x01 && c <= 0x1A) return key(scanOf(static_cast<std::uint8_t>('a' + c - 1)), c);
    return key(scanOf(c), c);
}

std::size_t utf8Length(std::uint8_t lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    // ASCII, and also a stray continuation byte (80h to BFh), which decode then drops.
    return 1;
}

}  // namespace

std::uint8_t cp437FromUnicode(char32_t codePoint) {
    static const std::map<char32_t, std::uint8_t> reverse = [] {
        std::map<char32_t, std::uint8_t> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            table.emplace(cp437ToUnicode(static_cast<unsigned char>(byte)),
                          static_cast<std::uint8_t>(byte));
        // emplace keeps the first entry, so if two bytes showed the same character the lower one
        // would win.
        return table;
    }();
    if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
    auto found = reverse.find(codePoint);
    return found == reverse.end() ? 0 : found->second;
}

std::vector<KeyCode> KeyDecoder::decode(std::string_view bytes) {
    // The bytes held back last time go in front, so that a split character is whole again.
    std::string input = pending_ + std::string(bytes);
    pending_.clear();
    std::vector<KeyCode> keys;
    std::size_t at = 0;
    while (at < input.size()) {
        auto c = static_cast<std::uint8_t>(input[at]);
        if (c == 0x1B) {
            KeyCode found = 0;
            // At least 1 is returned in every case, so the loop always moves on, even past a
            // sequence that gives no key.
            at += escapeSequence(std::string_view(input).substr(at), found);
            if (found != 0) keys.push_back(found);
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
        // The lead byte's length bits are masked off. For C3h A9h the mask is 1Fh, leaving 3; 3
        // shifted by six, with 29h added, is E9h, and code page 437 has that at 82h. A stray
        // continuation byte becomes 0 and so gives no key.
        char32_t codePoint = length == 1 ? 0 : c & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i)
            codePoint = codePoint << 6 | (static_cast<std::uint8_t>(input[at + i]) & 0x3F);
        // Drops characters that code page 437 lacks, and ASCII written in an overlong form. The
        // key has scan code 0, as no key of the US keyboard produces it.
        if (std::uint8_t byte = cp437FromUnicode(codePoint); byte >= 0x80) keys.push_back(byte);
        at += length;
    }
    return keys;
}

}  // namespace platform::terminal
