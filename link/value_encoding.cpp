#include "link/value_encoding.h"

#include <cmath>

#include "link/controller_link.h"
#include "link/frame.h"

namespace varlink {
namespace {

constexpr int kStoredValues = 400;  // indices 0 to 399
constexpr int kFieldDigits = 8;

}  // namespace

float decodeReal(std::string_view field) {
    int b3 = hexPairValue(field.substr(0, 2));
    int b2 = hexPairValue(field.substr(2, 2));
    int b1 = hexPairValue(field.substr(4, 2));
    int b0 = hexPairValue(field.substr(6, 2));
    if (b3 == 0 && b2 == 0 && b1 == 0 && b0 == 0) return 0.0f;
    bool negative = (b3 & 0x80) != 0;
    int exponent = (b3 & 0x7F) - ((b3 & 0x40) ? 128 : 0);
    // The mantissa's top bit is always 1; the field's own bit 23 is not looked at.
    long mantissa = 0x800000L + (b2 % 128) * 65536L + b1 * 256L + b0;
    double value = std::ldexp(static_cast<double>(mantissa), exponent - 24);
    return static_cast<float>(negative ? -value : value);
}

bool isValueField(std::string_view field) {
    if (field.size() != kFieldDigits) return false;
    for (char c : field) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

void ControllerLink::storeValues() {
    if (count == 0 && startIndex == 0) count = 402;  // the whole table
    skipCount = transferType == "20" ? startIndex : 0;
    fieldNumber = 0;
    valueIndex = -1;

    for (int l = 1; l <= lineCount; ++l) {
        const std::string& line = replyLines[l];
        // Byte count (2 digits), fields of 8 digits, checksum and CR LF (4).
        // A last field cut short by a byte count that is not a multiple of 4
        // holds no value.
        for (std::size_t at = 2; at + kFieldDigits + 4 <= line.size(); at += kFieldDigits) {
            std::string_view field = std::string_view(line).substr(at, kFieldDigits);
            ++fieldNumber;
            if (fieldNumber <= skipCount) continue;
            if (!isValueField(field)) {
                status = status::otherError;  // no value may come from a malformed field
                return;
            }
            valueIndex = fieldNumber - skipCount - 1;
            values[valueIndex] = field == "00000000" ? 0.0f : decodeReal(field);
            if (valueIndex >= count - 1) return;
            if (valueIndex >= kStoredValues - 1) {
                status = status::tableFull;
                return;
            }
        }
    }
    count = valueIndex + 1;
}

}  // namespace varlink
