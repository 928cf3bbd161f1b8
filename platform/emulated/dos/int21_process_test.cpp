/*
 * Drives the process functions through INT 21h on an emulated machine and checks the registers,
 * PSPs, memory blocks and open files they leave behind. The fixture makes a loaded program the
 * current one, and the tests then act in its name with the register set of DosMachine::caller.
 * Starting a child needs a fixed order: shrink the parent's block, write the program file, put its
 * name and the parameter block into the caller's data, then call 4Bh. Where a child has to act,
 * the test plays its part by taking its registers and issuing the call itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/emulated/dos/dos_test_machine.h"
#include "platform/emulated/dos/executable_header.h"
#include "platform/emulated/dos/psp.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

using testing::callerCode;
using testing::callerData;
using testing::DosMachine;

struct Process : ::testing::Test {
    DosMachine m;
    // The running program is a child of the first one, as a tool of the menu is.
    void SetUp() override {
        // The first program gives back memory before anything else can be loaded. 0xE8 paragraphs
        // are 3712 bytes.
        Registers shrink = DosMachine::caller(0x4A00);
        shrink.es = m.dos->firstPsp;
        shrink.bx = 0xE8;
        ASSERT_FALSE(m.int21(shrink).carry);
        m.driveC.write("PARENT.COM", "\xCD\x20");
        m.putName(0, "PARENT.COM");
        // Load only (AL = 01h) makes PARENT.COM the current PSP without passing control to it, so
        // the tests can go on with the usual caller registers.
        Registers r = DosMachine::caller(0x4B01);
        r.bx = 0x0100;
        r.dx = 0;
        // Function 4B01h reads 14 bytes and writes two far pointers at 14 and 18, hence 22 bytes.
        // Null pointers in the block mean that no command tail or FCB is copied.
        m.put(0x0100, std::string(22, '\0'));
        ASSERT_FALSE(m.int21(r).carry);
        parent = m.dos->currentPsp;
    }
    // The PSP of PARENT.COM, the program that the tests run as; it is set once SetUp has loaded
    // it.
    std::uint16_t parent = 0;

    // Starts CHILD.COM with a command tail, as the running program.
    Registers execute(std::string_view tail) {
        // Leaves the parent 0x1000 paragraphs (64 KB) and frees the rest for the child. Repeating
        // it for a second child asks for the same size again.
        Registers shrink = DosMachine::caller(0x4A00);
        shrink.es = parent;
        shrink.bx = 0x1000;
        EXPECT_FALSE(m.int21(shrink).carry);
        m.driveC.write("CHILD.COM", "\xB4\x4C\xB0\x07\xCD\x21");
        m.putName(0x0000, "child.com");
        // The tail is a length byte, the text and a carriage return that the length does not
        // count.
        m.put(0x0200, std::string(1, static_cast<char>(tail.size())) + std::string(tail) + "\r");
        // The layout is that of ExecBlock: the environment word, then far pointers at 2, 6 and 10,
        // the first of which leads to the tail at 0x0200. The length is given because the literal
        // holds zero bytes, at which a plain conversion to std::string would stop.
        m.put(0x0100, std::string("\0\0\x00\x02\x00\x60\xff\xff\xff\xff\xff\xff\xff\xff", 14));
        Registers r = DosMachine::caller(0x4B00);
        r.bx = 0x0100;
        r.dx = 0x0000;
        // A marker that the tests look for once the child has ended.
        r.si = 0x1234;
        return m.int21(r);
    }
};

TEST_F(Process, ExecuteStartsTheChildAndItsEndGivesBackTheParentsRegisters) {
    Registers child = execute(" /x file");
    ASSERT_FALSE(child.carry) << child.ax;
    std::uint16_t psp = m.dos->currentPsp;
    EXPECT_NE(psp, parent);
    EXPECT_EQ(child.cs, psp);
    EXPECT_EQ(child.ip, 0x0100);
    EXPECT_EQ(child.ds, psp);
    EXPECT_EQ(child.es, psp);
    EXPECT_EQ(child.ss, psp);
    EXPECT_EQ(m.get(psp, 0x100, 6), "\xB4\x4C\xB0\x07\xCD\x21");
    // " /x file" has 8 characters, so the length byte, the text and the carriage return make 10
    // bytes.
    EXPECT_EQ(m.get(psp, 0x80, 10), "\x08 /x file\r");
    EXPECT_EQ(m.pc.memory.readWord({psp, psp::parent}), parent);
    // The child ends with code 7: the parent goes on after its call.
    Registers end = child;
    end.ax = 0x4C07;
    // The program's six bytes start at 0x0100, so this is the address just behind them.
    end.ip = 0x0106;
    end = m.int21(end);
    EXPECT_EQ(m.dos->currentPsp, parent);
    // These are the values saved in waitingParents at the 4Bh call; SI still holds the marker from
    // execute.
    EXPECT_EQ(end.cs, callerCode);
    EXPECT_EQ(end.ip, 0x0102);
    EXPECT_EQ(end.ss, callerData);
    EXPECT_EQ(end.sp, 0xFF00);
    EXPECT_EQ(end.si, 0x1234);
    EXPECT_FALSE(end.carry);
    // The high byte is the way the child ended, 0 for normal, and the low byte is its return code.
    EXPECT_EQ(m.int21(0x4D00).ax, 0x0007);
}

// Small register results, one row each: what the caller gets back.
TEST_F(Process, RegisterResultsOfLoadOnlyReturnCodeAndTrueVersion) {
    // A child loaded with 4Bh/01h and then run by its parent ends: the parent
    // goes on after its load call with the stack of its last DOS call (PSP
    // 2Eh), not with the child's registers and stack.
    Registers shrink = DosMachine::caller(0x4A00);
    shrink.es = parent;
    shrink.bx = 0x1000;
    ASSERT_FALSE(m.int21(shrink).carry);
    m.driveC.write("CHILD.COM", "\xB4\x4C\xB0\x07\xCD\x21");
    m.putName(0x0000, "CHILD.COM");
    m.put(0x0100, std::string(22, '\0'));
    Registers load = DosMachine::caller(0x4B01);
    load.bx = 0x0100;
    load = m.int21(load);
    ASSERT_FALSE(load.carry) << load.ax;
    std::uint16_t child = m.dos->currentPsp;
    ASSERT_NE(child, parent);
    // The child's registers are made up here, with a marker in SI, so a result that merely kept
    // them would be noticed. As 4B01h adds no entry to waitingParents, the end takes the way
    // through registersForParent.
    Registers end;
    end.ax = 0x4C07;
    end.cs = end.ds = end.es = end.ss = child;
    end.ip = 0x0106;
    end.sp = 0xFFFE;
    end.si = 0x4321;
    end = m.int21(end);
    EXPECT_EQ(m.dos->currentPsp, parent);
    EXPECT_EQ((FarAddress{end.cs, end.ip}), (FarAddress{callerCode, 0x0102}));
    EXPECT_EQ((FarAddress{end.ss, end.sp}), (FarAddress{callerData, 0xFF00}));
    EXPECT_EQ(end.ds, parent);
    EXPECT_NE(end.si, 0x4321);

    // 4Dh gives the ended child's code once, then 0.
    EXPECT_EQ(m.int21(0x4D00).ax, 0x0007);
    EXPECT_EQ(m.int21(0x4D00).ax, 0x0000);

    // 33h/06h: the true version from DOS 5 on; before, no such function (AL = FFh).
    struct Row {
        // The expected AL and BX. 0xBBBB is what BX held before the call, so it stands for an
        // untouched register.
        std::uint8_t major, minor;
        std::uint16_t al, bx;
    };
    // Version 6.22 gives 0x1606: the minor version 22 (0x16) in the high byte and the major
    // version 6 in the low one. AL keeps the subfunction number 06h on success.
    for (Row row : {Row{3, 30, 0xFF, 0xBBBB}, Row{4, 0, 0xFF, 0xBBBB}, Row{5, 0, 0x06, 0x0005},
                    Row{6, 22, 0x06, 0x1606}}) {
        m.dos->config.majorVersion = row.major;
        m.dos->config.minorVersion = row.minor;
        Registers r = DosMachine::caller(0x3306);
        r.bx = 0xBBBB;
        r = m.int21(r);
        EXPECT_EQ(r.ax & 0xFF, row.al) << int{row.major};
        EXPECT_EQ(r.bx, row.bx) << int{row.major};
    }
}

TEST_F(Process, AChildInheritsOpenFilesAndItsEndClosesItsOwn) {
    m.putName(0x0300, "SHARED.TXT");
    Registers create = DosMachine::caller(0x3C00);
    create.dx = 0x0300;
    std::uint16_t handle = m.int21(create).ax;
    m.putName(0x0300, "SECRET.TXT");
    m.driveC.write("SECRET.TXT", "");
    Registers openPrivate = DosMachine::caller(0x3D82);  // not inherited
    openPrivate.dx = 0x0300;
    std::uint16_t secret = m.int21(openPrivate).ax;
    Registers child = execute("");
    ASSERT_FALSE(child.carry);
    // The child writes through the inherited handle and opens one of its own.
    m.put(0x0400, "from child");
    Registers write = child;
    write.ax = 0x4000;
    write.bx = handle;
    write.cx = 10;
    // The child's own DS is its PSP, but the text was put into the caller's data segment.
    write.ds = callerData;
    write.dx = 0x0400;
    EXPECT_EQ(m.int21(write).ax, 10);
    // The number is valid in the parent's table, but its slot was left empty in the child's.
    write.bx = secret;
    EXPECT_EQ(m.int21(write).ax, kDosInvalidHandle);
    Registers own = child;
    own.ax = 0x3C00;
    own.ds = callerData;
    own.dx = 0x0300;
    m.putName(0x0300, "OWN.TXT");
    std::uint16_t ownHandle = m.int21(own).ax;
    Registers end = child;
    end.ax = 0x4C00;
    m.int21(end);
    // The child's own file is closed; the parent's handles still work.
    EXPECT_EQ(ownHandle, secret);  // the free slot of the child's table
    // Closed files leave null entries, so only the open ones are counted. A file left open by the
    // child would make it 6.
    auto open =
        std::count_if(m.dos->services.files.entries.begin(), m.dos->services.files.entries.end(),
                      [](const auto& entry) { return entry != nullptr; });
    EXPECT_EQ(open, 3 + 2);  // the devices, SHARED.TXT and SECRET.TXT
    // Parent and child share one file position, so this byte lands behind the child's ten and does
    // not overwrite the first. That is why SHARED.TXT ends up as "from childf".
    Registers more = DosMachine::caller(0x4000);
    more.bx = handle;
    more.cx = 1;
    more.dx = 0x0400;
    EXPECT_FALSE(m.int21(more).carry);
    more.bx = secret;
    EXPECT_FALSE(m.int21(more).carry);
    Registers closed = DosMachine::caller(0x3E00);
    closed.bx = handle;
    EXPECT_FALSE(m.int21(closed).carry);
    closed.bx = secret;
    EXPECT_FALSE(m.int21(closed).carry);
    EXPECT_EQ(m.driveC.read("SECRET.TXT"), "f");
    EXPECT_EQ(m.driveC.read("SHARED.TXT"), "from childf");
}

TEST_F(Process, ExecuteOfAMissingProgramFails) {
    m.putName(0, "NOSUCH.EXE");
    m.put(0x0100, std::string(14, '\0'));
    Registers r = DosMachine::caller(0x4B00);
    r.bx = 0x0100;
    r = m.int21(r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, kDosFileNotFound);
    // A failed load must leave the parent as the running program.
    EXPECT_EQ(m.dos->currentPsp, parent);
}

TEST_F(Process, LoadOnlyFillsInTheStackAndEntryOfAnExecutable) {
    std::string image = "\xCD\x20";
    auto header = makeExecutableHeader(0x0010, 0x0000, 2);
    m.driveC.write("TOOL.EXE", std::string(header.begin(), header.end()) + image);
    m.putName(0, "TOOL.EXE");
    m.put(0x0100, std::string(22, '\0'));
    Registers shrink = DosMachine::caller(0x4A00);
    shrink.es = parent;
    shrink.bx = 0x1000;
    m.int21(shrink);
    Registers r = DosMachine::caller(0x4B01);
    r.bx = 0x0100;
    r = m.int21(r);
    ASSERT_FALSE(r.carry);
    std::uint16_t child = m.dos->currentPsp;
    // The entry point is at offset 18 of the block. Of the 0x20 paragraphs between PSP and entry
    // segment, the PSP itself takes 0x10.
    EXPECT_EQ(m.pc.memory.readFarPointer({callerData, 0x0100 + 18}),
              (FarAddress{static_cast<std::uint16_t>(child + 0x20), 0}));
    EXPECT_EQ(r.cs, callerCode);  // not started
    // Its environment ends with its own name.
    std::uint16_t environment = m.pc.memory.readWord({child, psp::environment});
    std::string text = m.get(environment, 0, 200);
    // The word before the path is the count of strings that follow the environment. The length 15
    // keeps the zero bytes in the searched text: 3 before the path, 11 for the path and 1 behind
    // it.
    EXPECT_NE(text.find(std::string("\0\x01\0C:\\TOOL.EXE\0", 15)), std::string::npos);
}

TEST_F(Process, TerminateFunctionsGoToTheTerminateAddress) {
    for (std::uint16_t ax : {std::uint16_t{0x0000}, std::uint16_t{0x4C03}}) {
        Registers child = execute("");
        Registers end = child;
        end.ax = ax;
        end = m.int21(end);
        EXPECT_EQ(end.cs, callerCode);
        // Function 00h has no code to give and yields 0, while 4C03h yields 3.
        EXPECT_EQ(m.int21(0x4D00).ax, ax & 0xFF);
    }
    Registers child = execute("");
    Registers end = m.interrupt(0x20, child);
    EXPECT_EQ(end.cs, callerCode);
    EXPECT_EQ(m.dos->currentPsp, parent);
}

TEST_F(Process, MemoryBlocksAndThePsp) {
    // The running program holds all free memory: it shrinks its block first.
    Registers shrink = DosMachine::caller(0x4A00);
    shrink.es = parent;
    shrink.bx = 0x1000;
    EXPECT_FALSE(m.int21(shrink).carry);
    Registers allocate = DosMachine::caller(0x4800);
    allocate.bx = 0x0100;
    allocate = m.int21(allocate);
    ASSERT_FALSE(allocate.carry);
    std::uint16_t block = allocate.ax;
    // The new block follows the parent's 0x1000 paragraphs and one more paragraph for its own
    // arena header.
    EXPECT_EQ(block, parent + 0x1001);
    Registers tooMuch = DosMachine::caller(0x4800);
    tooMuch.bx = 0xFFFF;
    tooMuch = m.int21(tooMuch);
    EXPECT_TRUE(tooMuch.carry);
    EXPECT_EQ(tooMuch.ax, kDosInsufficientMemory);
    EXPECT_GT(tooMuch.bx, 0x1000);
    Registers grow = DosMachine::caller(0x4A00);
    grow.es = block;
    grow.bx = 0xFFFF;
    grow = m.int21(grow);
    EXPECT_EQ(grow.ax, kDosInsufficientMemory);
    // Growing in place can use the block's own 0x0100 paragraphs, the free block behind it and the
    // header between them, hence 0x0101 more than a new block could get.
    EXPECT_EQ(grow.bx, tooMuch.bx + 0x0101);
    Registers release = DosMachine::caller(0x4900);
    release.es = block;
    EXPECT_FALSE(m.int21(release).carry);
    // One paragraph into the block is not the start of any block.
    release.es = block + 1;
    EXPECT_EQ(m.int21(release).ax, kDosInvalidBlock);

    EXPECT_EQ(m.int21(0x6200).bx, parent);
    EXPECT_EQ(m.int21(0x5100).bx, parent);
    Registers set = DosMachine::caller(0x5000);
    // Function 50h takes the value unchecked. This comes last because the current PSP no longer
    // belongs to a real program afterwards.
    set.bx = 0x1234;
    m.int21(set);
    EXPECT_EQ(m.int21(0x6200).bx, 0x1234);
}

}  // namespace
}  // namespace platform::dos
