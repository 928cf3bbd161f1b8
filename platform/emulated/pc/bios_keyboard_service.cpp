// INT 16h: the keyboard services, standard (00h-02h) and enhanced (10h-12h).
// A wait for a key is a wait of the host keyboard: no emulated code runs, and
// neither does it while a program polls for a key in a loop (idle_polls.h).

#include "platform/emulated/pc/bios_services.h"
#include "platform/emulated/pc/register_bytes.h"

namespace platform::bios {
namespace {

constexpr std::uint8_t insertActive = 0x80;
constexpr std::uint8_t insertScan = 0x52;

Keyboard& keyboardOf(Pc& pc) {
    if (pc.keyboard == nullptr) throw EmulationFault("the PC has no keyboard");
    return *pc.keyboard;
}

// Keys that only the enhanced functions report (F11, F12, and the Ctrl and
// Alt forms of the cursor keys that the first keyboards did not have); the
// standard functions drop them, as that BIOS does.
bool enhancedOnly(KeyCode key) {
    auto scan = static_cast<std::uint8_t>(key >> 8);
    if (scan >= 0x85) return true;
    if (keyCharacter(key) != 0) return false;
    switch (scan) {
        case 0x01:  // Alt-Esc
        case 0x0E:  // Alt-Backspace
        case 0x1C:  // Alt-Enter
        case 0x1A:
        case 0x1B:
        case 0x27:
        case 0x28:
        case 0x29:
        case 0x2B:
        case 0x33:
        case 0x34:
        case 0x35:
            return true;
        default:
            return false;
    }
}

// The standard functions show a grey key's character E0h as 0.
KeyCode standardForm(KeyCode key) {
    if (keyCharacter(key) == 0xE0 && (key >> 8) != 0) return key & 0xFF00;
    return key;
}

void noteKey(Pc& pc, KeyCode key) {
    if ((key >> 8) == insertScan && keyCharacter(key) == 0) {
        std::uint8_t flags = pc.memory.readByte(biosData::keyboardFlags);
        pc.memory.writeByte(biosData::keyboardFlags, flags ^ insertActive);
    }
}

KeyCode readKey(Pc& pc, bool enhanced) {
    while (true) {
        KeyCode key = keyboardOf(pc).readKey();
        if (!enhanced && enhancedOnly(key)) continue;
        noteKey(pc, key);
        return enhanced ? key : standardForm(key);
    }
}

std::optional<KeyCode> peekKey(Pc& pc, bool enhanced) {
    Keyboard& keyboard = keyboardOf(pc);
    while (true) {
        std::optional<KeyCode> key = keyboard.peekKey();
        if (!key || enhanced || !enhancedOnly(*key)) {
            if (key && !enhanced) key = standardForm(*key);
            return key;
        }
        keyboard.readKey();  // dropped for the standard functions
    }
}

}  // namespace

void serveKeyboard(Pc& pc, Registers& r) {
    bool enhanced = (r.ah() & 0x10) != 0;
    switch (r.ah()) {
        case 0x00:
        case 0x10:
            r.ax = readKey(pc, enhanced);
            return;
        case 0x01:
        case 0x11: {
            std::optional<KeyCode> key = peekKey(pc, enhanced);
            r.zero = !key.has_value();
            if (key)
                r.ax = *key;
            else
                noteIdlePoll(pc, keyboardOf(pc));
            return;
        }
        case 0x02:
            r.setAl(pc.memory.readByte(biosData::keyboardFlags));
            return;
        case 0x12:
            r.ax = wordOf(pc.memory.readByte(biosData::keyboardFlags2),
                          pc.memory.readByte(biosData::keyboardFlags));
            return;
        case 0x03:
            return;  // the repeat rate is the host's
        default:
            pc.traceUnserved(0x16, r);
    }
}

}  // namespace platform::bios
