/*
 * Parses a port's device text into SerialOptions, starting from the defaults and overwriting only
 * what the text gives. The port name is checked first and fails with 68; malformed options after
 * it fail with 64 through badText. The rest is split at commas: the first four fields are known by
 * position, later ones by a two-letter key.
 */
#include "platform/host/serial/serial_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

[[noreturn]] void badText() {
    throw SerialError(serial_errors::badFileName);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The whole field must be one number that fits an int. Empty text, "12A", "+5" and an overflowing
// value fail here, as does a negative one, which from_chars itself would accept.
int number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) badText();
    return value;
}

// Keeps empty fields so that positions hold: ",N,8" gives "", "N" and "8".
std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        auto comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

constexpr std::array<int, 11> kSpeeds = {75,   110,  150,  300,  600,  1200,
                                         1800, 2400, 4800, 9600, 19200};

}  // namespace

SerialOptions parseSerialDeviceText(std::string_view deviceText) {
    // Makes names and keys case-insensitive. The views below point into this string, so it has to
    // outlive them.
    std::string text = upper(deviceText);
    SerialOptions options;
    if (text.rfind("COM1:", 0) == 0) {
        options.com = 1;
    } else if (text.rfind("COM2:", 0) == 0) {
        options.com = 2;
    } else {
        throw SerialError(serial_errors::deviceUnavailable);
    }
    std::string_view rest = std::string_view(text).substr(5);
    if (rest.empty()) return options;

    auto fields = splitAtCommas(rest);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view field = fields[i];
        // Position alone decides here, so "COM1:CS0" is rejected as a bad speed; a key needs four
        // fields before it, which may be empty.
        if (i < 4) {
            if (field.empty()) continue;
            switch (i) {
                case 0:
                    options.speed = number(field);
                    if (std::find(kSpeeds.begin(), kSpeeds.end(), options.speed) == kSpeeds.end())
                        badText();
                    break;
                case 1:
                    if (field.size() != 1 ||
                        std::string_view("NEOSM").find(field[0]) == std::string_view::npos)
                        badText();
                    options.parity = field[0];
                    break;
                case 2:
                    options.dataBits = number(field);
                    if (options.dataBits < 5 || options.dataBits > 8) badText();
                    break;
                case 3:
                    options.stopBits = number(field);
                    if (options.stopBits < 1 || options.stopBits > 2) badText();
                    break;
            }
            continue;
        }
        // Unlike the first four, a later field may not be empty, so a trailing comma after the
        // stop bits is an error.
        if (field.size() < 2) badText();
        std::string_view key = field.substr(0, 2);
        std::string_view digits = field.substr(2);
        if (key == "CS") {
            // A bare "CS" means 0, no waiting, whereas leaving the key out keeps the default of
            // 1000.
            options.ctsTimeoutMs = digits.empty() ? 0 : number(digits);
        } else if (key == "DS") {
            options.dsrTimeoutMs = digits.empty() ? 0 : number(digits);
        } else if (key == "CD") {
            options.dcdTimeoutMs = digits.empty() ? 0 : number(digits);
        } else if (key == "RB") {
            // A bare "RB" has no such meaning: number() rejects the empty digits.
            options.receiveBufferSize = number(digits);
            if (options.receiveBufferSize < 1) badText();
        } else {
            badText();
        }
    }
    return options;
}

}  // namespace platform
