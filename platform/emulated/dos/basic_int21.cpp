/*
 * Answers INT 21h and INT 20h for programs on the emulated processor. installBasicInt21 puts a
 * callback for each into ROM and points the interrupt vectors at them; dosCall then picks the
 * service by AH and leaves its results in the caller's registers. The functions that read keys
 * share one ConsoleInput, so an extended key can be handed out over two separate calls. Line
 * input, output and vector work are passed on to other DOS routines.
 */
#include "platform/emulated/dos/basic_int21.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

// Offset in the PSP of the current program where dosCall stores the caller's SS:SP on entry.
constexpr std::uint16_t lastCallStack = 0x2E;

struct ConsoleInput {
    std::optional<std::uint8_t> pendingScan;  // an extended key's second byte
};

bool isBreak(KeyCode key) {
    return key == ctrlBreakKey || keyCharacter(key) == ctrlC;
}

// A character from the keyboard; an extended key gives 0, then its scan code.
std::uint8_t readCharacter(Dos& dos, ConsoleInput& input, bool checkBreak) {
    // The second byte goes out before any new key is read and without a break check. F1, key code
    // 3B00h, gives 0 on the first call and 3Bh on the next.
    if (input.pendingScan) {
        std::uint8_t scan = *input.pendingScan;
        input.pendingScan.reset();
        return scan;
    }
    KeyCode key = dos.keyboard.readKey();
    if (checkBreak && isBreak(key)) {
        writeText(dos, "^C\r\n");
        // The handler gets a register set of its own, so it cannot change the caller's. If it
        // returns, Ctrl-C is handed out as an ordinary character.
        Registers registers;
        dos.pc.callbacks.call(interruptVector(dos.pc.memory, 0x23), registers);
        return ctrlC;
    }
    std::uint8_t character = keyCharacter(key);
    if (character == 0) input.pendingScan = static_cast<std::uint8_t>(key >> 8);
    return character;
}

void dosCall(Dos& dos, ConsoleInput& input, Registers& r) {
    RealModeMemory& memory = dos.pc.memory;
    memory.writeFarPointer(psp::field(dos.currentPsp, lastCallStack), {r.ss, r.sp});
    // Cleared up front, so a service reports success unless it sets carry itself, as the default
    // case does.
    r.carry = false;
    switch (r.ah()) {
        case 0x01:
            r.setAl(readCharacter(dos, input, true));
            writeCharacter(dos, r.al());
            return;
        case 0x02:
            writeCharacter(dos, r.dl());
            r.setAl(r.dl());
            return;
        case 0x06:
            // DL = FFh asks for input, so this function cannot write that character.
            if (r.dl() != 0xFF) {
                writeCharacter(dos, r.dl());
                r.setAl(r.dl());
                return;
            }
            // A held scan code counts as waiting input. The read that follows runs just when
            // something is there, so the call does not block.
            r.zero = !input.pendingScan && !dos.keyboard.peekKey();
            r.setAl(r.zero ? 0 : readCharacter(dos, input, false));
            return;
        case 0x07:
            r.setAl(readCharacter(dos, input, false));
            return;
        case 0x08:
            r.setAl(readCharacter(dos, input, true));
            return;
        case 0x09:
            // The offset wraps within the segment, and the limit of 65536 characters ends the loop
            // when the segment holds no "$".
            for (std::uint32_t i = 0; i < 0x10000; ++i) {
                std::uint8_t c = memory.readByte({r.ds, static_cast<std::uint16_t>(r.dx + i)});
                if (c == '$') break;
                writeCharacter(dos, c);
            }
            r.setAl('$');
            return;
        case 0x0A: {
            FarAddress at{r.ds, r.dx};
            // The first byte gives the room for text, and two more bytes hold that size and the
            // count: 80 makes a copy of 82 bytes, which is edited and then written back.
            std::vector<std::uint8_t> buffer(std::size_t{memory.readByte(at)} + 2);
            memory.read(at, buffer);
            bufferedInput(dos, buffer);
            memory.write(at, buffer);
            return;
        }
        case 0x0B:
            // A held scan code answers at once, so consoleInputStatus, which can take a Ctrl-Break
            // off the keyboard, is not called.
            r.setAl(input.pendingScan || consoleInputStatus(dos) ? 0xFF : 0x00);
            return;
        case 0x25:
            setVector(dos, r.al(), {r.ds, r.dx});
            return;
        case 0x30: {
            DosVersion version = dosVersion(dos);
            // The major version goes into AL and the minor into AH: 3.30 gives 1E03h.
            r.ax = static_cast<std::uint16_t>(version.minor << 8 | version.major);
            r.bx = 0;
            r.cx = 0;
            return;
        }
        case 0x35: {
            FarAddress handler = getVector(dos, r.al());
            r.es = handler.segment;
            r.bx = handler.offset;
            return;
        }
        case 0x4C:
            // No return follows, as terminateProgram is not expected to come back; if it did,
            // control would run on into the default case.
            terminateProgram(dos, r.al(), Termination::normal);
        default:
            dos.pc.traceUnserved(0x21, r);
            r.ax = 0x0001;
            r.carry = true;
    }
}

}  // namespace

void installBasicInt21(Dos& dos) {
    FarCallbacks& rom = dos.pc.callbacks;
    // The callback's copy of the pointer keeps this state alive after the function returns. dos is
    // held by reference and must outlive the callbacks.
    auto input = std::make_shared<ConsoleInput>();
    FarAddress int21 = rom.addInRom(
        "DOS function dispatcher", [&dos, input](Registers& r) { dosCall(dos, *input, r); },
        RomReturn::interruptReturn);
    FarAddress int20 = rom.addInRom(
        "DOS program terminate",
        [&dos](Registers&) { terminateProgram(dos, 0, Termination::normal); },
        RomReturn::interruptReturn);
    setInterruptVector(dos.pc.memory, 0x21, int21);
    setInterruptVector(dos.pc.memory, 0x20, int20);
}

}  // namespace platform::dos
