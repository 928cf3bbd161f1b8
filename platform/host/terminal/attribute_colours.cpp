/*
 * Builds one complete SGR sequence per attribute byte, by the colour or the monochrome path as the
 * caller's flag says. Both begin with parameter 0, which resets the terminal, so no sequence
 * depends on the one sent before.
 */
#include "platform/host/terminal/attribute_colours.h"

namespace platform::terminal {
namespace {

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string colourSequence(std::uint8_t attribute) {
    int foreground = ansiColour[attribute & 0x07];
    int background = ansiColour[attribute >> 4 & 0x07];
    std::string sequence = "\x1b[0;";
    // For 1Eh the foreground bits are 6, mapped to 3, and bit 3 picks base 90: 93. Background 1
    // maps to 4: 44.
    sequence += std::to_string(((attribute & 0x08) != 0 ? 90 : 30) + foreground);
    sequence += ';' + std::to_string(40 + background);
    if ((attribute & 0x80) != 0) sequence += ";5";
    return sequence + "m";
}

std::string monoSequence(std::uint8_t attribute) {
    std::string sequence = "\x1b[0";
    // The mask leaves out bright and blink, so F0h still counts as reverse and 08h as invisible.
    switch (attribute & 0x77) {
        case 0x00:
            sequence += ";30;40";  // invisible
            break;
        case 0x70:
            sequence += ";30;47";  // reverse
            break;
        default:
            sequence += (attribute & 0x08) != 0 ? ";97;40" : ";37;40";
            if ((attribute & 0x07) == 0x01) sequence += ";4";
    }
    if ((attribute & 0x80) != 0) sequence += ";5";
    return sequence + "m";
}

}  // namespace

std::string attributeSequence(std::uint8_t attribute, bool monochrome) {
    return monochrome ? monoSequence(attribute) : colourSequence(attribute);
}

}  // namespace platform::terminal
