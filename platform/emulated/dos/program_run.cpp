/*
 * Connects running DOS programs to the emulated machine and handles how they end. It hooks up the
 * keyboard, CPU faults and Ctrl-Break, makes the registers a program starts with and those its
 * parent gets back, and shows a message at the foot of the screen when a program ends by a fault
 * or Ctrl-Break. VectorsKeptOverRun brackets a run: it saves the interrupt vectors and afterwards
 * restores those left pointing into free memory.
 */
#include "platform/emulated/dos/program_run.h"

#include <algorithm>
#include <vector>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/psp.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

// PSP 2Eh: the SS:SP of the program's last INT 21h call (offset, then segment).
constexpr std::uint16_t lastCallStack = 0x2E;
constexpr std::uint8_t faultColourAttribute = 0x4F;  // white on red
constexpr std::uint8_t faultMonoAttribute = 0x70;    // inverse

// The pointer leads into dos.loadedPrograms and holds only until that list changes. Null when the
// PSP is not listed; the messages then use a general name.
const LoadedProgram* loadedProgram(const Dos& dos, std::uint16_t psp) {
    auto found = std::find_if(dos.loadedPrograms.begin(), dos.loadedPrograms.end(),
                              [psp](const LoadedProgram& p) { return p.psp == psp; });
    return found == dos.loadedPrograms.end() ? nullptr : &*found;
}

// The words of `text` in lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    // Starts with one empty line so that lines.back() is valid; empty text gives one blank line.
    std::vector<std::string> lines{""};
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // The 1 is the joining space: at width 80, a line of 75 takes a word of 4 but not one of
        // 5.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        // A word longer than a line is cut to the width, so no line exceeds it.
        lines.back() += word.substr(0, width);
        at = end + 1;
    }
    return lines;
}

// The text, wrapped, on the bottom rows of the screen, then a last row of its own.
void showAtFoot(Dos& dos, const std::string& text, const std::string& lastRow) {
    Pc& pc = dos.pc;
    std::uint16_t segment = bios::videoSegment(pc);
    std::uint8_t attribute = segment == monoTextSegment ? faultMonoAttribute : faultColourAttribute;
    std::vector<std::string> lines = wrapped(text, textColumns);
    lines.push_back(lastRow);
    // Three lines on a screen of 25 rows start at row 22; the min keeps the row from going below
    // 0.
    int row = textRows - static_cast<int>(std::min<std::size_t>(lines.size(), textRows));
    for (const std::string& line : lines) {
        if (row >= textRows) break;
        // The full width is written, with spaces after the text, to cover what the program had
        // there.
        for (int column = 0; column < textColumns; ++column) {
            auto c = static_cast<std::uint8_t>(static_cast<std::size_t>(column) < line.size()
                                                   ? line[static_cast<std::size_t>(column)]
                                                   : ' ');
            // The character is the low byte and the attribute the high one: an A in white on red
            // is 0x4F41.
            pc.memory.writeWord({segment, cellOffset(row, column)},
                                static_cast<std::uint16_t>(c | attribute << 8));
        }
        ++row;
    }
}

}  // namespace

// The callbacks keep a reference to dos, which must therefore outlive their use by the machine.
void installProgramRunHandling(Dos& dos) {
    Pc& pc = dos.pc;
    pc.keyboard = &dos.keyboard;
    pc.cpu.onFault = [&dos](const std::string& message) { endProgramAfterFault(dos, message); };
    FarAddress ctrlBreak = pc.callbacks.addInRom(
        "DOS Ctrl-Break interrupt",
        [&dos](Registers& r) {
            // The interrupted program sees INT 23h as at a DOS call: if its
            // handler returns, the program goes on where it was.
            writeText(dos, "^C\r\n");
            // Read at the time of the break, not at installation, so a handler the running program
            // has set is the one used.
            FarAddress handler = interruptVector(dos.pc.memory, 0x23);
            r.cs = handler.segment;
            r.ip = handler.offset;
        },
        RomReturn::interruptReturn);
    setInterruptVector(pc.memory, 0x1B, ctrlBreak);
}

Registers programEntryRegisters(FarAddress entry, FarAddress stack, std::uint16_t psp) {
    Registers r;
    r.cs = entry.segment;
    r.ip = entry.offset;
    r.ss = stack.segment;
    r.sp = stack.offset;
    r.ds = r.es = psp;
    // What DOS leaves in the others (AX: both FCB drives valid).
    r.ax = 0x0000;
    r.bx = 0x0000;
    r.cx = 0x00FF;
    r.dx = psp;
    r.si = entry.offset;
    r.di = stack.offset;
    r.bp = 0x091C;
    // Interrupts enabled (bit 9), plus bit 1, which is set on every x86.
    r.flags = 0x0202;
    return r;
}

Registers registersForParent(const Dos& dos, std::uint16_t ending, std::uint16_t parent) {
    const auto& waiting = dos.services.waitingParents;
    // The saved registers are used only if the innermost waiting parent started this very child.
    // Otherwise SS:SP, DS and ES are rebuilt from the parent's PSP.
    if (!waiting.empty() && waiting.back().childPsp == ending) return waiting.back().registers;
    Registers r;
    // The stack held the frame of that INT 21h call, which is taken off.
    FarAddress stack = dos.pc.memory.readFarPointer(psp::field(parent, lastCallStack));
    r.ss = stack.segment;
    // INT pushes FLAGS, CS and IP, three words: a stored SP of 0xFFF0 becomes 0xFFF6.
    r.sp = static_cast<std::uint16_t>(stack.offset + 6);
    r.ds = r.es = parent;
    return r;
}

// The message and the wait for a key come before terminateProgram, while dos.currentPsp still
// names the program that failed.
void endProgramAfterFault(Dos& dos, const std::string& message) {
    const LoadedProgram* program = loadedProgram(dos, dos.currentPsp);
    std::string name = program != nullptr ? program->dosName : "The program";
    showAtFoot(dos, name + " stopped: " + message + ".", "Press any key to return.");
    dos.keyboard.readKey();
    terminateProgram(dos, 0xFF, Termination::criticalError);
}

void tellEndedByCtrlBreak(Dos& dos) {
    if (dos.currentPsp == dos.firstPsp) return;
    std::uint16_t parent = dos.pc.memory.readWord(psp::field(dos.currentPsp, psp::parent));
    // Only a program started directly by the first one gets the message: if the first runs A and A
    // runs B, a break in B shows nothing and one in A does.
    if (parent != dos.firstPsp) return;
    const LoadedProgram* program = loadedProgram(dos, dos.currentPsp);
    std::string name = program != nullptr ? program->dosName : "The program";
    showAtFoot(dos, name + " was ended by Ctrl-Break.", "Press any key to return.");
    dos.keyboard.readKey();
}

VectorsKeptOverRun::VectorsKeptOverRun(Dos& dos) : dos_(dos) {
    for (int n = 0; n < 256; ++n)
        before_[static_cast<std::size_t>(n)] =
            interruptVector(dos.pc.memory, static_cast<std::uint8_t>(n));
}

// Must run after the program's blocks have been freed: a vector into a block that still has an
// owner, such as a resident program's, is kept.
VectorsKeptOverRun::~VectorsKeptOverRun() {
    for (int n = 0; n < 256; ++n) {
        auto number = static_cast<std::uint8_t>(n);
        FarAddress now = interruptVector(dos_.pc.memory, number);
        FarAddress then = before_[static_cast<std::size_t>(n)];
        // Unchanged vectors skip the walk through the chain. When the chain is broken, inFreeBlock
        // gives false and the vectors stay as the program left them.
        if (now != then && inFreeBlock(dos_.arena, linearAddress(now)))
            setInterruptVector(dos_.pc.memory, number, then);
    }
}

}  // namespace platform::dos
