// Console functions 01h-0Ch. Reads wait on the keyboard; an extended key reads
// as 0 and then its scan code. Ctrl-C (and Ctrl-Break) typed during a checked
// read go to INT 23h. A program that polls for a key in a loop idles on the
// host (idle_polls.h).

#include <array>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/file_handles.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/pc/idle_polls.h"
#include "platform/emulated/pc/register_bytes.h"

namespace platform::dos {
namespace {

bool isBreak(KeyCode key) {
    return key == ctrlBreakKey || keyCharacter(key) == ctrlC;
}

// One character from the keyboard, as the character functions give it.
std::uint8_t readCharacter(Dos& dos, bool checkBreak) {
    DosServiceState& state = dos.services;
    if (state.pendingScanCode) {
        std::uint8_t scan = *state.pendingScanCode;
        state.pendingScanCode.reset();
        return scan;
    }
    KeyCode key = dos.keyboard.readKey();
    if (checkBreak && isBreak(key)) throw CtrlBreakTyped{};
    std::uint8_t character = keyCharacter(key);
    if (character == 0 || character == 0xE0) {
        if (key == ctrlBreakKey) return ctrlC;  // unchecked reads see Ctrl-Break as Ctrl-C
        state.pendingScanCode = static_cast<std::uint8_t>(key >> 8);
        return 0;
    }
    return character;
}

void printerCharacter(Dos& dos, std::uint8_t character) {
    OpenFile& printer = *dos.services.files.entries[printerEntry];
    if (!printer.printerJob) {
        int error = 0;
        printer.printerJob = DosFile::open("PRN", DosFile::Mode::append, error);
        if (!printer.printerJob) return;
    }
    printer.printerJob->write(std::string(1, static_cast<char>(character)));
}

// Function 06h: DL = FFh reads a key if one waits (zero flag clear), else
// writes DL.
void directConsole(Dos& dos, Registers& r) {
    if (r.dl() != 0xFF) {
        writeCharacter(dos, r.dl());
        return;
    }
    if (!dos.services.pendingScanCode && !dos.keyboard.peekKey()) {
        r.zero = true;
        r.setAl(0);
        noteIdlePoll(dos.pc, dos.keyboard);
        return;
    }
    r.zero = false;
    r.setAl(readCharacter(dos, false));
}

void bufferedLine(Dos& dos, Registers& r) {
    FarAddress at{r.ds, r.dx};
    std::array<std::uint8_t, 258> buffer{};
    buffer[0] = dos.pc.memory.readByte(at);
    if (buffer[0] == 0) return;
    std::span<std::uint8_t> line = std::span(buffer).first(buffer[0] + 2u);
    bufferedInput(dos, line, [] { throw CtrlBreakTyped{}; });
    dos.pc.memory.write(advance(at, 1), line.subspan(1, buffer[1] + 2u));
}

bool statusOfInput(Dos& dos) {
    if (dos.services.pendingScanCode) return true;
    std::optional<KeyCode> waiting = dos.keyboard.peekKey();
    if (waiting && isBreak(*waiting)) {
        dos.keyboard.readKey();
        throw CtrlBreakTyped{};
    }
    if (!waiting) noteIdlePoll(dos.pc, dos.keyboard);
    return waiting.has_value();
}

}  // namespace

bool serveConsole(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x01: {
            std::uint8_t c = readCharacter(dos, true);
            writeCharacter(dos, c);
            r.setAl(c);
            return true;
        }
        case 0x02:
            writeCharacter(dos, r.dl());
            return true;
        case 0x03:
            r.setAl(0x1A);  // no serial device: AUX is at its end
            return true;
        case 0x04:
            return true;  // AUX output goes nowhere
        case 0x05:
            printerCharacter(dos, r.dl());
            return true;
        case 0x06:
            directConsole(dos, r);
            return true;
        case 0x07:
            r.setAl(readCharacter(dos, false));
            return true;
        case 0x08:
            r.setAl(readCharacter(dos, true));
            return true;
        case 0x09:
            // The text may run up to the end of its segment.
            for (std::uint32_t at = r.dx; at <= 0xFFFF; ++at) {
                std::uint8_t c = dos.pc.memory.readByte({r.ds, static_cast<std::uint16_t>(at)});
                if (c == '$') break;
                writeCharacter(dos, c);
            }
            r.setAl('$');
            return true;
        case 0x0A:
            bufferedLine(dos, r);
            return true;
        case 0x0B:
            r.setAl(statusOfInput(dos) ? 0xFF : 0x00);
            return true;
        case 0x0C: {
            // Flush the keys typed ahead, then read as AL says.
            dos.services.pendingScanCode.reset();
            while (dos.keyboard.peekKey()) dos.keyboard.readKey();
            std::uint8_t then = r.al();
            if (then != 0x01 && then != 0x06 && then != 0x07 && then != 0x08 && then != 0x0A)
                return true;
            r.setAh(then);
            serveConsole(dos, r);
            r.setAh(0x0C);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform::dos
