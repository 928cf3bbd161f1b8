#pragma once
// Hexadecimal frames of the controller protocol: byte count, payload of digit
// pairs, checksum, CR LF.

#include <string>
#include <string_view>

namespace varlink {

// 0..9 for "0".."9", 10..15 for "A".."F". Other characters are not refused;
// they give values that later show up as a checksum mismatch.
int hexDigitValue(char c);
int hexPairValue(std::string_view twoChars);

// Uppercase hexadecimal, padded on the left with "0" to at least `width` digits.
std::string toHex(unsigned value, std::size_t width);

// The checksum of a text of digit pairs: the sum of the pairs modulo 256, as
// two uppercase digits. A trailing odd digit is not part of any pair.
std::string frameChecksum(std::string_view hexText);

// Byte count + payload + checksum + CR LF.
std::string buildFrame(std::string_view payload);

}  // namespace varlink
