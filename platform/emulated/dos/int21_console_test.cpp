/*
 * Drives the DOS services through their interrupts on a test machine and checks the returned
 * registers, the caller's memory and the screen text. Tests build their own machine, queue keys or
 * write the caller's memory, then issue calls in order. State stays in the machine between calls,
 * so that order matters: a half-read extended key, the cursor, interrupt vectors and the position
 * in an open file carry over to the next call.
 */
#include <gtest/gtest.h>

#include "platform/emulated/dos/dos_test_machine.h"
#include "platform/emulated/pc/bios_video.h"
#include "platform/emulated/pc/interrupt_vectors.h"

namespace platform::dos {
namespace {

using testing::callerCode;
using testing::callerData;
using testing::DosMachine;

TEST(ConsoleFunctions, CharacterFunctionsReadAndWrite) {
    DosMachine m;
    m.keys.type("xy");
    m.keys.press(0x3B00);  // F1
    m.keys.type("z");
    struct Case {
        std::uint16_t ax;
        std::uint8_t al;
    } reads[] = {{0x0100, 'x'}, {0x0800, 'y'}, {0x0700, 0x00}, {0x0700, 0x3B}, {0x0100, 'z'}};
    // F1 takes two reads: the first gives 0 and keeps scan code 3Bh, which the next returns before
    // z is taken from the keyboard.
    for (const Case& c : reads) EXPECT_EQ(m.int21(c.ax).al(), c.al) << std::hex << c.ax;
    EXPECT_EQ(m.rowText(0, 3), "xz ");  // 01h echoes, 07h and 08h do not

    Registers out = DosMachine::caller(0x0200);
    out.dx = '\t';
    m.int21(out);
    // A tab from column 2, after xz, moves on to the next multiple of 8.
    EXPECT_EQ(bios::cursor(m.pc).column, 8);
    m.put(0x10, "Hello$ not this");
    Registers print = DosMachine::caller(0x0900);
    print.dx = 0x10;
    m.int21(print);
    EXPECT_EQ(m.rowText(0, 14), "xz      Hello ");
}

TEST(ConsoleFunctions, DirectConsoleAndStatusDoNotWait) {
    DosMachine m;
    Registers poll = DosMachine::caller(0x0600);
    poll.dx = 0xFF;
    Registers none = m.int21(poll);
    EXPECT_TRUE(none.zero);
    EXPECT_EQ(m.int21(0x0B00).al(), 0x00);
    m.keys.type("k");
    EXPECT_EQ(m.int21(0x0B00).al(), 0xFF);
    Registers got = m.int21(poll);
    EXPECT_FALSE(got.zero);
    EXPECT_EQ(got.al(), 'k');
    // 0Ch empties what was typed ahead, then reads.
    m.keys.type("ab");
    Registers flush = DosMachine::caller(0x0C06);
    flush.dx = 0xFF;
    flush = m.int21(flush);
    EXPECT_TRUE(flush.zero);
    // AL is 0 because the inner 06h call finds a and b gone; AH, changed to 06h for that call, is
    // 0Ch again.
    EXPECT_EQ(flush.ax, 0x0C00);
}

TEST(ConsoleFunctions, BufferedInputFillsTheCallersBuffer) {
    DosMachine m;
    m.keys.type("abc\bd\r");
    m.put(0x20, "\x05");
    Registers line = DosMachine::caller(0x0A00);
    line.dx = 0x20;
    m.int21(line);
    // The count is 3: the backspace removed c, and the carriage return is stored but not counted.
    // The literal is split because \x03abd would be read as one long escape.
    EXPECT_EQ(m.get(callerData, 0x20, 6),
              "\x05\x03"
              "abd\r");
}

TEST(ConsoleFunctions, CtrlCWhileReadingCallsInt23FromTheCallersPlaceAndRunsTheCallAgain) {
    DosMachine m;
    FarAddress handler{0x7000, 0x0010};
    setInterruptVector(m.pc.memory, 0x23, handler);
    m.keys.press(0x2E03);
    Registers r = DosMachine::caller(0x0800);
    r.bx = 0x4242;
    r = m.int21(r);
    EXPECT_EQ(r.cs, handler.segment);
    EXPECT_EQ(r.ip, handler.offset);
    EXPECT_EQ(r.ax, 0x0800);  // the caller's registers, for the call again
    EXPECT_EQ(r.bx, 0x4242);
    // IP, CS and flags, 6 bytes, stay on the stack as the frame for the handler's IRET. The return
    // address there is set back by 2, the length of INT 21h: 0102h becomes 0100h.
    EXPECT_EQ(r.sp, 0xFF00 - 6);
    // The handler's IRET goes back to the INT 21h instruction itself.
    EXPECT_EQ(m.pc.memory.readWord({callerData, r.sp}), 0x0100);
    EXPECT_EQ(m.pc.memory.readWord({callerData, static_cast<std::uint16_t>(r.sp + 2)}), callerCode);
    EXPECT_EQ(m.rowText(0, 2), "^C");
}

TEST(ConsoleFunctions, UnservedFunctionsAreTracedAndFail) {
    DosMachine m;
    Registers r = m.int21(0x7300);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 1);
    Registers multiplex = m.interrupt(0x2F, DosMachine::caller(0x4300));
    EXPECT_EQ(multiplex.al(), 0x00);  // not installed
    m.interrupt(0x2F, DosMachine::caller(0x1234));
    // 4300h isn't in the trace, since AL 00h is an install check; 1234h has AL 34h and gets
    // reported.
    EXPECT_EQ(m.trace, (std::vector<std::string>{"21 7300", "2F 1234"}));
}

TEST(System, VersionVectorsDateTimeAndBreakFlag) {
    DosMachine m;
    Registers version = m.int21(0x3000);
    EXPECT_EQ(version.al(), 5);
    EXPECT_EQ(version.ah(), 0);
    Registers set = DosMachine::caller(0x2561);
    set.ds = 0x1234;
    set.dx = 0x5678;
    m.int21(set);
    Registers get = m.int21(0x3561);
    EXPECT_EQ(get.es, 0x1234);
    EXPECT_EQ(get.bx, 0x5678);

    Registers date = m.int21(0x2A00);
    EXPECT_GE(date.cx, 2024);
    EXPECT_LE(date.al(), 6);
    Registers badDate = DosMachine::caller(0x2B00);
    badDate.cx = 2001;
    badDate.dx = 0x021E;  // 30 February
    EXPECT_EQ(m.int21(badDate).al(), 0xFF);
    Registers goodDate = badDate;
    goodDate.dx = 0x0C1F;  // 31 December
    EXPECT_EQ(m.int21(goodDate).al(), 0x00);
    Registers after = m.int21(0x2A00);
    EXPECT_EQ(after.cx, 2001);
    EXPECT_EQ(after.dx, 0x0C1F);
    EXPECT_EQ(after.al(), 1);  // a Monday
    Registers setTime = DosMachine::caller(0x2D00);
    setTime.cx = 0x173B;  // 23:59
    setTime.dx = 0x3A00;
    EXPECT_EQ(m.int21(setTime).al(), 0);
    Registers time = m.int21(0x2C00);
    EXPECT_EQ(time.cx, 0x173B);

    Registers breakOn = DosMachine::caller(0x3301);
    breakOn.dx = 1;
    m.int21(breakOn);
    EXPECT_EQ(m.int21(0x3300).dl(), 1);
    // The boot drive, counted from A: as 1, so 3 is C:.
    EXPECT_EQ(m.int21(0x3305).dl(), 3);
}

TEST(System, CountryInformationAndAllocationStrategy) {
    DosMachine m;
    Registers country = DosMachine::caller(0x3800);
    country.dx = 0x0300;
    country = m.int21(country);
    EXPECT_FALSE(country.carry);
    EXPECT_EQ(country.bx, 1);
    EXPECT_EQ(m.get(callerData, 0x0302, 2), std::string("$\0", 2));
    EXPECT_EQ(m.get(callerData, 0x0309, 1), ".");
    FarAddress caseMap = m.pc.memory.readFarPointer({callerData, 0x0312});
    // Programs reach this routine by a far call, so it must end in a far return; an interrupt
    // return would take one word too many off the stack.
    EXPECT_EQ(m.pc.callbacks.returnOf(caseMap), RomReturn::farReturn);
    EXPECT_EQ(m.int21(0x5800).ax, 0);
}

TEST(Fcb, ParseFileNameFillsTheFcb) {
    struct Case {
        const char* text;
        std::uint8_t options;
        std::uint8_t result;
        const char* fcb;  // drive number and 11 characters
        // Counts the characters SI moves over: 2 separators and 6 of data.* make 8, and
        // longfilename.text counts all 17 though only 8 and 3 are kept.
        std::uint16_t consumed;
    } cases[] = {
        {"c:readme.txt rest", 0, 0, "\x03README  TXT", 12},
        {" ;data.*", 1, 1,
         "\x00"
         "DATA    ???",
         8},
        {"*.BAS", 0, 1, "\x00????????BAS", 5},
        {"a:x", 0, 0xFF, "\x01X          ", 3},  // no disk in A:
        {"longfilename.text", 0, 0, "\x00LONGFILETEX", 17},
    };
    for (const Case& c : cases) {
        DosMachine m;
        m.put(0x40, std::string(c.text) + '\r');
        Registers r = DosMachine::caller(static_cast<std::uint16_t>(0x2900 | c.options));
        r.si = 0x40;
        r.di = 0x80;
        r = m.int21(r);
        EXPECT_EQ(r.al(), c.result) << c.text;
        // The length is given because a drive byte of 0 would end a C string at once.
        EXPECT_EQ(m.get(callerData, 0x80, 12), std::string(c.fcb, 12)) << c.text;
        EXPECT_EQ(r.si, 0x40 + c.consumed) << c.text;
    }
}

TEST(Fcb, OpenAndReadRecordsIntoTheDta) {
    DosMachine m;
    m.driveC.write("msgmenu.txt", std::string(40, 'a') + "bbbb");
    std::string fcb = std::string("\x00MSGMENU TXT", 12) + std::string(25, '\0');
    m.put(0x100, fcb);
    Registers open = DosMachine::caller(0x0F00);
    open.dx = 0x100;
    EXPECT_EQ(m.int21(open).al(), 0x00);
    // Written after the open, since DOS puts its default of 128 there when it opens.
    m.pc.memory.writeWord({callerData, 0x100 + 14}, 40);  // record size
    Registers dta = DosMachine::caller(0x1A00);
    dta.dx = 0x200;
    m.int21(dta);
    Registers read = DosMachine::caller(0x1400);
    read.dx = 0x100;
    EXPECT_EQ(m.int21(read).al(), 0x00);
    EXPECT_EQ(m.get(callerData, 0x200, 40), std::string(40, 'a'));
    // The file's 44 bytes hold one record of 40 and 4 bytes more, so the third read finds nothing.
    EXPECT_EQ(m.int21(read).al(), 0x03);  // the last record, completed with zeros
    EXPECT_EQ(m.get(callerData, 0x200, 6), std::string("bbbb\0\0", 6));
    EXPECT_EQ(m.int21(read).al(), 0x01);
}

}  // namespace
}  // namespace platform::dos
