#include "link/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varlink {

std::string formatInteger(long value) {
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(value < 0 ? -value : value);
    text += ' ';
    return text;
}

std::string formatReal(double value) {
    if (value == 0) return " 0";
    std::string text = value < 0 ? "-" : " ";

    // The exact decimal expansion of the binary value (glibc prints every digit
    // asked for), rounded here, half up, to 7 significant digits.
    char expansion[256];
    std::snprintf(expansion, sizeof expansion, "%.150e", std::fabs(value));
    std::string digits(1, expansion[0]);
    const char* p = expansion + 2;  // after "d."
    while (*p >= '0' && *p <= '9') digits += *p++;
    int exponent = std::atoi(p + 1);  // after "e"

    std::string kept = digits.substr(0, 7);
    if (digits[7] >= '5') {
        int i = 6;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept = "1000000";
            ++exponent;
        }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

    // The magnitude is kept × 10^k with n digits kept; n + k is exponent + 1.
    int n = static_cast<int>(kept.size());
    int k = exponent - (n - 1);
    int whole = n + k;
    if (k >= -7 && whole <= 7) {
        if (whole > 0) {
            if (whole >= n) {
                text += kept + std::string(whole - n, '0');
            } else {
                text += kept.substr(0, whole) + "." + kept.substr(whole);
            }
        } else {
            text += "." + std::string(-whole, '0') + kept;
        }
        return text;
    }
    text += kept[0];
    if (n > 1) text += "." + kept.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

void padToNextZone(std::string& line) {
    do {
        line += ' ';
    } while (line.size() % 14 != 0);
}

}  // namespace varlink
