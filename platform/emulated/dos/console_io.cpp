/*
 * Does the console work of DOS on top of the BIOS screen and the keyboard: text output, line
 * input, the critical error question and the notice for a program that cannot start. Text goes out
 * through writeCharacter, so tabs are expanded the same way for each caller. Line input and the
 * status check pass a Ctrl-Break to the INT 23h handler and must cope with its return, while the
 * error question takes the key as Abort.
 */
#include "platform/emulated/dos/console_io.h"

#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t backspace = 0x08;
constexpr std::uint8_t carriageReturn = 0x0D;
constexpr std::uint8_t bell = 0x07;

bool isCtrlBreak(KeyCode key) {
    return key == ctrlBreakKey || keyCharacter(key) == ctrlC;
}

// "^C" and a new line, then INT 23h. DOS's own handler ends the program; any
// other that returns lets the interrupted function start again.
void handleCtrlBreak(Dos& dos) {
    writeText(dos, "^C\r\n");
    Registers registers;
    dos.pc.callbacks.call(interruptVector(dos.pc.memory, 0x23), registers);
}

std::string_view criticalErrorText(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return "Write protect error";
        case 0x02:
            return "Not ready error";
        case 0x0B:
            return "Read fault error";
        // Any other code still gets a text, so the question can always be asked.
        default:
            return "General failure error";
    }
}

}  // namespace

void writeCharacter(Dos& dos, std::uint8_t character) {
    if (character != '\t') {
        bios::writeTeletype(dos.pc, character);
        return;
    }
    // At least one blank is written, then more up to the next multiple of 8: from column 3 five
    // blanks, from column 8 eight.
    do bios::writeTeletype(dos.pc, ' ');
    while (bios::cursor(dos.pc).column % 8 != 0);
}

void writeText(Dos& dos, std::string_view text) {
    for (char c : text) writeCharacter(dos, static_cast<std::uint8_t>(c));
}

void printString(Dos& dos, std::span<const std::uint8_t> text) {
    // Stops at "$" or at the end of the span, so a 40-byte record without "$" prints its 40 bytes
    // and no more.
    for (std::uint8_t c : text) {
        if (c == '$') return;
        writeCharacter(dos, c);
    }
}

// buffer[0] is the room including the carriage return, buffer[1] receives the count without it,
// and the text starts at buffer[2].
void bufferedInput(Dos& dos, std::span<std::uint8_t> buffer,
                   const std::function<void()>& onCtrlBreak) {
    if (buffer.size() < 3 || buffer[0] == 0) return;
    // The room is also limited by the span, so a size byte that is too large cannot lead to a
    // write past its end.
    std::size_t room = std::min<std::size_t>(buffer[0], buffer.size() - 2);
    std::size_t count = 0;
    while (true) {
        KeyCode key = dos.keyboard.readKey();
        std::uint8_t c = keyCharacter(key);
        if (isCtrlBreak(key)) {
            // The caller's hook runs before "^C" is shown and before the INT 23h handler, which
            // may not return.
            if (onCtrlBreak) onCtrlBreak();
            handleCtrlBreak(dos);
            // When the handler returns, the line starts again empty.
            count = 0;
            continue;
        }
        if (c == carriageReturn) break;
        if (c == backspace || c == 0x7F) {
            if (count > 0) {
                --count;
                // Steps back, blanks the cell and steps back again.
                writeText(dos, "\b \b");
            }
            continue;
        }
        if (c < 0x20) continue;  // extended keys, Escape and other control keys are not taken
        // One place is kept for the carriage return: with room 5, four characters are taken and
        // the fifth rings the bell.
        if (count + 1 >= room) {
            writeCharacter(dos, bell);
            continue;
        }
        buffer[2 + count++] = c;
        writeCharacter(dos, c);
    }
    buffer[2 + count] = carriageReturn;
    buffer[1] = static_cast<std::uint8_t>(count);
    // No line feed is written, so the cursor goes to the start of the same row.
    writeCharacter(dos, carriageReturn);
}

bool consoleInputStatus(Dos& dos) {
    std::optional<KeyCode> waiting = dos.keyboard.peekKey();
    if (waiting && isCtrlBreak(*waiting)) {
        // Takes the key away, or the next check would find the same Ctrl-Break again.
        dos.keyboard.readKey();
        handleCtrlBreak(dos);
        return false;
    }
    return waiting.has_value();
}

std::uint8_t askAbortRetryFail(Dos& dos, const Registers& registers) {
    std::string question =
        "\r\n" + std::string(criticalErrorText(static_cast<std::uint8_t>(registers.di & 0xFF))) +
        " reading drive " + driveLetter(registers.al()) + "\r\nAbort, Retry, Fail?";
    writeText(dos, question);
    while (true) {
        KeyCode key = dos.keyboard.readKey();
        // Clearing bit 5 turns 'f' (66h) into 'F' (46h). Actions are 1 for retry, 2 for abort and
        // 3 for fail; 0 marks a key that is no answer, and the loop reads on.
        std::uint8_t letter = keyCharacter(key) & 0xDF;  // as a capital
        std::uint8_t action = letter == 'R'                          ? 1
                              : letter == 'A' || key == ctrlBreakKey ? 2
                              : letter == 'F'                        ? 3
                                                                     : 0;
        if (action == 0) continue;
        // Ctrl-Break has no letter to show, so the "A" of the answer it stands for is written.
        writeCharacter(dos, key == ctrlBreakKey ? 'A' : keyCharacter(key));
        writeText(dos, "\r\n");
        return action;
    }
}

void showStartFailure(Dos& dos, const std::string& dosName, const std::string& reason) {
    // A count of 0 lines blanks the whole window, here the full screen.
    bios::scrollUp(dos.pc, 0, 0x07, 0, 0, textRows - 1, textColumns - 1);
    bios::setCursor(dos.pc, 0, 0);
    writeText(dos, dosName + " cannot be started: " + reason + "\r\n\r\nPress any key to return.");
    dos.keyboard.readKey();
}

}  // namespace platform::dos
