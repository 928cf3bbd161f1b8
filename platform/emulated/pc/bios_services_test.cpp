/*
 * Calls the BIOS services through the vector table of a freshly powered-on PC, as a program would,
 * and checks the returned registers along with video memory and the BIOS data area. Keys come from
 * a scripted keyboard, and calls that nothing serves are collected by their AX. Within a test the
 * calls build on each other: cursor, screen contents and queued keys carry over from one step to
 * the next, so their order matters.
 */
#include "platform/emulated/pc/bios_services.h"

#include <gtest/gtest.h>

#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::bios {
namespace {

// SetUp powers the PC on before attaching the keyboard and the trace, so each test starts with a
// cleared trace and no keys.
struct Bios : ::testing::Test {
    Pc pc;
    ScriptedKeyboard keys;
    std::vector<std::uint16_t> traced;
    void SetUp() override {
        powerOn(pc, {});
        pc.keyboard = &keys;
        pc.traceUnserved = [this](std::uint8_t, const Registers& r) { traced.push_back(r.ax); };
    }
    // The registers are taken by value and returned as the service left them, so a caller can
    // reuse its own set.
    Registers call(std::uint8_t vector, Registers r) {
        pc.callbacks.call(interruptVector(pc.memory, vector), r);
        return r;
    }
    Registers call(std::uint8_t vector, std::uint16_t ax, std::uint16_t bx = 0,
                   std::uint16_t cx = 0, std::uint16_t dx = 0) {
        Registers r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        return call(vector, r);
    }
    // Reads the colour text page directly: attribute in the high byte, character in the low one.
    std::uint16_t cell(int row, int column) {
        return pc.memory.readWord({0xB800, cellOffset(row, column)});
    }
};

TEST_F(Bios, VideoCursorCellsAndScrolling) {
    call(0x10, 0x0200, 0, 0, 0x0510);  // row 5, column 16
    Registers where = call(0x10, 0x0300);
    EXPECT_EQ(where.dx, 0x0510);
    EXPECT_EQ(pc.memory.readWord(biosData::cursorPositions), 0x0510);
    call(0x10, 0x0941, 0x001E, 3);  // "AAA" in yellow on blue
    EXPECT_EQ(cell(5, 16), 0x1E41);
    EXPECT_EQ(cell(5, 18), 0x1E41);
    // Three characters fill columns 16 to 18; column 19 still has its blank with attribute 07h.
    EXPECT_EQ(cell(5, 19), 0x0720);
    call(0x10, 0x0A42, 0, 1);  // the character only
    // The B took over the attribute 1Eh that the A had left in the cell.
    EXPECT_EQ(call(0x10, 0x0800).ax, 0x1E42);
    // The window runs from 0,0 to row 18h, column 4Fh, the whole screen, so row 5 moves to row 4
    // and row 24 is blanked.
    call(0x10, 0x0601, 0x7000, 0x0000, 0x184F);  // up one line, fill 70h
    EXPECT_EQ(cell(4, 16), 0x1E42);
    EXPECT_EQ(cell(24, 0), 0x7020);
    // Row 4 moves to row 6, and rows 0 and 1 are filled with attribute 01h.
    call(0x10, 0x0702, 0x0100, 0x0000, 0x184F);  // down two lines
    EXPECT_EQ(cell(6, 16), 0x1E42);
    EXPECT_EQ(cell(0, 0), 0x0120);
    EXPECT_EQ(cell(1, 79), 0x0120);
    call(0x10, 0x0100, 0, 0x2000);
    EXPECT_EQ(call(0x10, 0x0300).cx, 0x2000);  // a hidden cursor's shape is kept
}

TEST_F(Bios, TeletypeAndWriteString) {
    call(0x10, 0x0200, 0, 0, 0x0000);
    // The carriage return and line feed move the cursor without printing, so x lands at 1,0 and
    // the cursor ends at 1,1.
    for (char c : std::string("hi\r\nx")) call(0x10, static_cast<std::uint16_t>(0x0E00 | c));
    EXPECT_EQ(cell(0, 1) & 0xFF, 'i');
    EXPECT_EQ(cell(1, 0) & 0xFF, 'x');
    EXPECT_EQ(call(0x10, 0x0300).dx, 0x0101);
    pc.memory.write({0x3000, 0}, std::vector<std::uint8_t>{'O', 0x4F, 'K', 0x2F});
    Registers string;
    string.ax = 0x1303;  // with attributes, cursor moves
    // CX counts characters, not bytes: two pairs of character and attribute move the cursor from
    // column 5 to 7.
    string.cx = 2;
    string.dx = 0x0A05;
    string.es = 0x3000;
    string.bp = 0;
    call(0x10, string);
    EXPECT_EQ(cell(10, 5), 0x4F4F);
    EXPECT_EQ(cell(10, 6), 0x2F4B);
    EXPECT_EQ(call(0x10, 0x0300).dx, 0x0A07);
    // The same bytes are now read as plain characters, each with attribute 71h from BL, and the
    // cursor stays at 0A07h.
    string.ax = 0x1300;  // one attribute, cursor stays
    string.bx = 0x0071;
    string.dx = 0x0B00;
    call(0x10, string);
    EXPECT_EQ(cell(11, 0), 0x714F);
    EXPECT_EQ(call(0x10, 0x0300).dx, 0x0A07);
}

TEST_F(Bios, ModesAndTheAnswersThatIdentifyTheAdapter) {
    // AH is 50h, the 80 columns, and AL is mode 3.
    EXPECT_EQ(call(0x10, 0x0F00).ax, 0x5003);
    EXPECT_EQ(call(0x10, 0x1A00).ax & 0xFF, 0x1A);
    // Display code 08h is a VGA with a colour monitor; 07h, in the next test, is one with a
    // monochrome monitor.
    EXPECT_EQ(call(0x10, 0x1A00).bx, 0x0008);
    EXPECT_EQ(call(0x10, 0x1200, 0x0010).bx, 0x0003);
    EXPECT_EQ(call(0x10, 0x1130).dx & 0xFF, 24);
    EXPECT_EQ(call(0x11, 0).ax, 0x0021);
    EXPECT_EQ(call(0x12, 0).ax, 640);
    call(0x10, 0x0007);
    EXPECT_EQ(videoSegment(pc), monoTextSegment);
    EXPECT_EQ(pc.memory.readByte(biosData::videoMode), 7);
    call(0x10, 0x0083);  // mode 3, screen kept
    EXPECT_EQ(pc.memory.readByte(biosData::videoMode), 3);
    // Mode 1 is text with 40 columns; it is refused just as the three graphics modes are.
    for (int graphics : {0x0013, 0x0004, 0x0012, 0x0001})
        EXPECT_THROW(call(0x10, static_cast<std::uint16_t>(graphics)), EmulationFault) << graphics;
    call(0x10, 0x4F00);
    // Exactly one entry also proves that no earlier call in this test went unserved.
    EXPECT_EQ(traced, std::vector<std::uint16_t>{0x4F00});
}

TEST_F(Bios, MonochromeAdapterAnswers) {
    // A second PC, since the fixture's was powered on with the default configuration.
    Pc mono;
    powerOn(mono, PcConfig{1, true, 640});
    Registers r;
    r.ax = 0x1A00;
    mono.callbacks.call(interruptVector(mono.memory, 0x10), r);
    EXPECT_EQ(r.bx, 0x0007);
    r.ax = 0x0F00;
    mono.callbacks.call(interruptVector(mono.memory, 0x10), r);
    EXPECT_EQ(r.ax, 0x5007);
}

TEST_F(Bios, KeyboardWaitsPeeksAndDropsEnhancedKeysForTheOldFunctions) {
    // The first F11 stands before the a, where the old peek drops it; the second stands behind it
    // and must survive for the enhanced functions.
    keys.press(0x8500);  // F11
    keys.press(0x1E61);  // a
    keys.press(0x8500);
    Registers none = call(0x16, 0x0100);
    EXPECT_FALSE(none.zero);
    EXPECT_EQ(none.ax, 0x1E61);  // F11 was dropped
    // Peeking left the a in the queue, so the read gets it again.
    EXPECT_EQ(call(0x16, 0x0000).ax, 0x1E61);
    EXPECT_EQ(call(0x16, 0x1100).ax, 0x8500);
    EXPECT_EQ(call(0x16, 0x1000).ax, 0x8500);
    EXPECT_TRUE(call(0x16, 0x0100).zero);
    keys.press(0x5200);  // Ins toggles the insert state
    // The state changes when the key is read, not when it is pressed.
    call(0x16, 0x0000);
    EXPECT_EQ(call(0x16, 0x0200).al(), 0x80);
    EXPECT_EQ(call(0x16, 0x1200).ax & 0xFF, 0x80);
}

TEST_F(Bios, ClockTicksAndTheRealTimeClock) {
    std::uint32_t atPowerOn = pc.memory.readWord(biosData::tickCount) |
                              std::uint32_t{pc.memory.readWord({0x40, 0x6E})} << 16;
    EXPECT_LT(atPowerOn, 0x1800B0u);  // ticks in a day
    // CX is the high word and DX the low one: 0012h and 3456h make 123456h.
    call(0x1A, 0x0100, 0, 0x0012, 0x3456);
    Registers ticks = call(0x1A, 0x0000);
    // The count goes on from there with the ticks that passed since.
    std::uint32_t count = std::uint32_t{ticks.cx} << 16 | ticks.dx;
    EXPECT_GE(count, 0x123456u);
    // Allows about ten seconds between setting and reading the count.
    EXPECT_LT(count, 0x123456u + 18 * 10);
    Registers time = call(0x1A, 0x0200);
    EXPECT_FALSE(time.carry);
    // The clock answers in BCD, so hour 23 is 23h; a low digit above 9 would betray a binary
    // value.
    EXPECT_LE(time.ch(), 0x23);
    EXPECT_LE(time.cl() & 0x0F, 9);
    Registers date = call(0x1A, 0x0400);
    // The century in BCD, which holds for the years 2000 to 2099.
    EXPECT_EQ(date.ch(), 0x20);
}

}  // namespace
}  // namespace platform::bios
