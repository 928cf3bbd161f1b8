// INT 10h: the text-mode video services of a VGA, on the 80 x 25 screen of
// page 0. Modes the terminal cannot show end the program with a fault.

#include <cstdio>
#include <string>

#include "platform/emulated/pc/bios_services.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/register_bytes.h"

namespace platform::bios {
namespace {

// Display combination codes (function 1Ah).
constexpr std::uint8_t vgaColourDisplay = 0x08;
constexpr std::uint8_t vgaMonoDisplay = 0x07;

void refuseMode(std::uint8_t mode) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the program asked for video mode %02Xh, which this terminal cannot show "
                  "(it shows the 80 x 25 text modes 2, 3 and 7)",
                  mode);
    throw EmulationFault(text);
}

void setMode(Pc& pc, Registers& r) {
    std::uint8_t mode = r.al() & 0x7F;
    if (mode != 2 && mode != 3 && mode != 7) refuseMode(mode);
    bool keepScreen = (r.al() & 0x80) != 0;
    if (keepScreen) {
        pc.memory.writeByte(biosData::videoMode, mode);
        setCursor(pc, 0, 0);
        pc.memory.damage(videoSegment(pc)).markAll();
    } else {
        setVideoMode(pc, mode);
    }
    r.setAl(0x30);  // as a VGA BIOS answers: text mode set
}

// Function 13h: ES:BP holds CX characters, or character and attribute pairs
// when bit 1 of AL is set; bit 0 leaves the cursor after the text.
void writeString(Pc& pc, Registers& r) {
    CursorPosition saved = cursor(pc);
    setCursor(pc, r.dh(), r.dl());
    bool withAttributes = (r.al() & 2) != 0;
    FarAddress text{r.es, r.bp};
    for (std::uint16_t i = 0; i < r.cx; ++i) {
        std::uint8_t character = pc.memory.readByte(text);
        text = advance(text, 1);
        std::uint8_t attribute = r.bl();
        if (withAttributes) {
            attribute = pc.memory.readByte(text);
            text = advance(text, 1);
        }
        if (character == 0x07 || character == 0x08 || character == 0x0A || character == 0x0D) {
            writeTeletype(pc, character);
            continue;
        }
        writeAtCursor(pc, character, attribute, 1);
        writeTeletype(pc, character);  // moves on, scrolling at the foot
    }
    if ((r.al() & 1) == 0) setCursor(pc, saved.row, saved.column);
}

void adapterInformation(Pc& pc, Registers& r) {
    switch (r.bl()) {
        case 0x10:  // EGA information: colour or mono, 256 KiB, no feature bits
            r.bx = pc.config.monochrome ? 0x0103 : 0x0003;
            r.cx = 0x0009;
            return;
        default:
            pc.traceUnserved(0x10, r);
    }
}

void fontInformation(Pc& pc, Registers& r) {
    if (r.al() != 0x30) {
        pc.traceUnserved(0x10, r);  // loading fonts would change the number of rows
        return;
    }
    r.cx = 16;  // bytes per character
    setLow(r.dx, textRows - 1);
}

}  // namespace

void serveVideo(Pc& pc, Registers& r) {
    switch (r.ah()) {
        case 0x00:
            return setMode(pc, r);
        case 0x01:
            return setCursorShape(pc, r.cx);
        case 0x02:
            if (r.bh() == 0) setCursor(pc, r.dh(), r.dl());
            return;
        case 0x03: {
            CursorPosition at = cursor(pc);
            r.dx = static_cast<std::uint16_t>(at.row << 8 | at.column);
            r.cx = cursorShape(pc);
            return;
        }
        case 0x05:
            if (r.al() != 0) pc.traceUnserved(0x10, r);  // only page 0 is shown
            return;
        case 0x06:
            return scrollUp(pc, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
        case 0x07:
            return scrollDown(pc, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
        case 0x08:
            r.ax = cellAtCursor(pc);
            return;
        case 0x09:
            return writeAtCursor(pc, r.al(), r.bl(), r.cx);
        case 0x0A:
            return writeAtCursor(pc, r.al(), -1, r.cx);
        case 0x0E:
            return writeTeletype(pc, r.al());
        case 0x0F:
            r.ax = static_cast<std::uint16_t>(textColumns << 8 | videoMode(pc));
            r.bx = static_cast<std::uint16_t>(r.bl());  // page 0
            return;
        case 0x10:
            // Palette and blink settings: the terminal keeps its own colours.
            if (r.al() > 0x03) pc.traceUnserved(0x10, r);
            return;
        case 0x11:
            return fontInformation(pc, r);
        case 0x12:
            return adapterInformation(pc, r);
        case 0x13:
            return writeString(pc, r);
        case 0x1A:
            if (r.al() != 0x00) {
                pc.traceUnserved(0x10, r);
                return;
            }
            r.setAl(0x1A);
            r.bx = pc.config.monochrome ? vgaMonoDisplay : vgaColourDisplay;
            return;
        case 0xFE:
            return;  // no multitasker: the video buffer stays at ES:DI
        default:
            pc.traceUnserved(0x10, r);
    }
}

}  // namespace platform::bios
