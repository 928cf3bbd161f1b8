#include "link/frame.h"

namespace varlink {

int hexDigitValue(char c) {
    int code = static_cast<unsigned char>(c);
    return code > '9' ? code - 55 : code - 48;
}

int hexPairValue(std::string_view twoChars) {
    return 16 * hexDigitValue(twoChars[0]) + hexDigitValue(twoChars[1]);
}

std::string toHex(unsigned value, std::size_t width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string frameChecksum(std::string_view hexText) {
    // High and low digits are summed apart and joined at the end; the result
    // is the sum of the pair values either way.
    int high = 0;
    int low = 0;
    for (std::size_t i = 0; i + 1 < hexText.size(); i += 2) {
        high += hexDigitValue(hexText[i]);
        low += hexDigitValue(hexText[i + 1]);
    }
    int sum = (16 * high + low) % 256;
    if (sum < 0) sum += 256;
    return toHex(static_cast<unsigned>(sum), 2);
}

std::string buildFrame(std::string_view payload) {
    return toHex(static_cast<unsigned>(payload.size() / 2), 2) + std::string(payload) +
           frameChecksum(payload) + "\r\n";
}

}  // namespace varlink
