#pragma once
// The controller's 32-bit reals: sign bit, 7-bit two's-complement exponent,
// 24-bit normalised mantissa, sent as 8 hexadecimal digits (most significant
// byte first).

#include <string_view>

namespace varlink {

// The value of an 8-digit field of uppercase hexadecimal digits.
float decodeReal(std::string_view field);

// Whether all 8 characters are uppercase hexadecimal digits, so that every
// byte of the field lies in 0..255.
bool isValueField(std::string_view field);

}  // namespace varlink
