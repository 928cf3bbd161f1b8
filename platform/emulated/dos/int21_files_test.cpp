/*
 * Makes interrupt 21h calls on a test machine and compares the registers that come back with what
 * is then in the host folder behind drive C:. The fixture's helpers load a name or a handle into
 * the registers and make the call. Within a test the calls build on one another: open handles,
 * file positions, the current directory and the DTA stay in the machine, so their order matters.
 * Host files are written directly to set up a case and read directly to see what a call did.
 * Directory, search and drive functions are tested along with those on handles.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/emulated/dos/dos_test_machine.h"
#include "platform/host/files/dos_error.h"

namespace platform::dos {
namespace {

using testing::DosMachine;

// Offsets in the caller's data segment. The first name has 128 bytes before the second begins, and
// both lie well below the buffer, so a test can hold two names and data at once.
constexpr std::uint16_t nameAt = 0x0000;
constexpr std::uint16_t secondNameAt = 0x0080;
constexpr std::uint16_t bufferAt = 0x1000;

// GoogleTest builds the fixture anew for each test, so no handles or settings of the machine pass
// from one test to the next.
struct Files : ::testing::Test {
    DosMachine m;

    // For calls that must succeed, creating (3Ch) as well as opening (3Dh). A failed expectation
    // does not end the test; the value returned is then the error code, not a handle.
    std::uint16_t open(std::uint16_t ax, std::string_view name, std::uint16_t cx = 0) {
        m.putName(nameAt, name);
        Registers r = DosMachine::caller(ax);
        r.dx = nameAt;
        r.cx = cx;
        r = m.int21(r);
        EXPECT_FALSE(r.carry) << name << ": error " << r.ax;
        return r.ax;
    }
    // DX defaults to the buffer, which suits reads and writes. A seek takes CX:DX as its distance,
    // so it must pass DX itself or it would move by 1000h.
    Registers onHandle(std::uint16_t ax, std::uint16_t handle, std::uint16_t cx = 0,
                       std::uint16_t dx = bufferAt) {
        Registers r = DosMachine::caller(ax);
        r.bx = handle;
        r.cx = cx;
        r.dx = dx;
        return m.int21(r);
    }
    // Unlike open, expects nothing of the outcome and returns the registers, so a test can check a
    // failure too.
    Registers withName(std::uint16_t ax, std::string_view name, std::uint16_t cx = 0) {
        m.putName(nameAt, name);
        Registers r = DosMachine::caller(ax);
        r.dx = nameAt;
        r.cx = cx;
        return m.int21(r);
    }
    std::string hostFile(const std::string& name) { return m.driveC.read(name); }
};

TEST_F(Files, CreateWriteSeekReadBackAndClose) {
    std::uint16_t handle = open(0x3C00, "c:\\Notes.txt");
    EXPECT_GE(handle, 5);  // after the five standard handles
    m.put(bufferAt, "hello, world");
    Registers wrote = onHandle(0x4000, handle, 12);
    EXPECT_FALSE(wrote.carry);
    EXPECT_EQ(wrote.ax, 12);
    // From the end, back 5: position 7; a read there gives "world".
    Registers seek = onHandle(0x4202, handle, 0xFFFF, 0xFFFB);
    EXPECT_FALSE(seek.carry);
    // The position comes back in two halves, DX high and AX low.
    EXPECT_EQ(seek.dx << 16 | seek.ax, 7);
    EXPECT_FALSE(onHandle(0x3E00, handle).carry);
    EXPECT_EQ(hostFile("NOTES.TXT"), "hello, world");  // created in capitals

    std::uint16_t again = open(0x3D00, "notes.TXT");
    Registers seekTo = onHandle(0x4200, again, 0, 7);
    EXPECT_EQ(seekTo.ax, 7);
    Registers read = onHandle(0x3F00, again, 100, 0x2000);
    EXPECT_FALSE(read.carry);
    // 100 bytes are asked for at position 7 of 12, so 5 come back, without an error.
    EXPECT_EQ(read.ax, 5);
    EXPECT_EQ(m.get(testing::callerData, 0x2000, 5), "world");
    EXPECT_EQ(onHandle(0x3F00, again, 100).ax, 0);  // at the end
    EXPECT_FALSE(onHandle(0x3E00, again).carry);
    // The first close freed the handle, so a second one must find it invalid.
    EXPECT_EQ(onHandle(0x3E00, again).ax, kDosInvalidHandle);
}

TEST_F(Files, HostFilesAreFoundInAnyCaseAndAWriteOfNothingCutsTheFile) {
    m.driveC.write("Mixed.Dat", "0123456789");
    std::uint16_t handle = open(0x3D02, "MIXED.DAT");
    // The position decides the new length: at 4, the write of no bytes leaves "0123" of the ten
    // characters.
    onHandle(0x4200, handle, 0, 4);
    EXPECT_EQ(onHandle(0x4000, handle, 0).ax, 0);
    onHandle(0x3E00, handle);
    // The file keeps the host's spelling of its name, though it was opened in capitals.
    EXPECT_EQ(hostFile("Mixed.Dat"), "0123");
}

TEST_F(Files, FailuresSetCarryWithTheDosError) {
    m.driveC.write("LOCKED.TXT", "x");
    // Without write permission on the host, the file shows the read-only attribute to DOS.
    std::filesystem::permissions(m.driveC.file("LOCKED.TXT"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(m.driveC.file("SUB"));
    struct Case {
        std::uint16_t ax;
        const char* name;
        std::uint16_t error;
    } cases[] = {
        {0x3D00, "MISSING.TXT", kDosFileNotFound},
        {0x3D00, "NOFOLDER\\A.TXT", kDosPathNotFound},
        {0x3D01, "LOCKED.TXT", kDosAccessDenied},
        {0x3D00, "SUB", kDosAccessDenied},
        {0x3D07, "LOCKED.TXT", kDosInvalidAccess},
        {0x3D00, "A:X.TXT", kDosNotReady},  // no disk in A:
        {0x3D00, "1:X.TXT", kDosInvalidDrive},
        {0x4100, "LOCKED.TXT", kDosAccessDenied},
        {0x4100, "MISSING.TXT", kDosFileNotFound},
        {0x5B00, "LOCKED.TXT", kDosFileExists},
        {0x3A00, "MISSING", kDosPathNotFound},
        {0x3B00, "LOCKED.TXT", kDosPathNotFound},
    };
    for (const Case& c : cases) {
        Registers r = withName(c.ax, c.name);
        EXPECT_TRUE(r.carry) << c.name;
        EXPECT_EQ(r.ax, c.error) << std::hex << c.ax << " " << c.name;
        // 59h tells the error of the last failed call, so it has to follow the call it checks,
        // before the next case.
        Registers extended = m.int21(0x5900);
        EXPECT_EQ(extended.ax, c.error) << c.name;
    }
    // Handle 19 fits in a table of DOS's usual 20 handles but is not open; 200 lies beyond such a
    // table.
    EXPECT_EQ(onHandle(0x3F00, 19).ax, kDosInvalidHandle);
    EXPECT_EQ(onHandle(0x4000, 200).ax, kDosInvalidHandle);
}

TEST_F(Files, StandardHandlesAreTheConsoleAndThePrinter) {
    testsupport::TempDir printerFolder;
    // Must be set before the first write to handle 4, which is when the print job is opened. The
    // variable belongs to the whole process, so it is removed again before the test ends.
    setenv("DOS_PRN", printerFolder.file("printer.out").c_str(), 1);
    m.put(bufferAt, "to screen\r\n");
    EXPECT_EQ(onHandle(0x4000, 1, 11).ax, 11);
    EXPECT_EQ(m.rowText(0, 9), "to screen");
    m.put(bufferAt, "to paper");
    EXPECT_EQ(onHandle(0x4000, 4, 8).ax, 8);
    Registers info = onHandle(0x4400, 1);
    EXPECT_EQ(info.dx & 0x83, 0x83);  // a device, standard input and output
    std::uint16_t file = open(0x3C00, "F.TXT");
    EXPECT_EQ(onHandle(0x4400, file).dx, 0x0042);  // drive C:, not written yet
    // Handle 0 reads a typed line with its end.
    m.keys.type("ab\r");
    // Ten bytes are asked for, but a console read ends with the line: two letters, carriage return
    // and line feed make 4. The keys were typed beforehand so that the read finds them.
    Registers line = onHandle(0x3F00, 0, 10);
    EXPECT_EQ(line.ax, 4);
    EXPECT_EQ(m.get(testing::callerData, bufferAt, 4), "ab\r\n");
    // Closing the printer's handle ends the print job.
    onHandle(0x3E00, 4);
    std::string printed = printerFolder.read("printer.out");
    unsetenv("DOS_PRN");
    EXPECT_EQ(printed, "to paper");
}

TEST_F(Files, InputStatusOfAFileIsWhetherItHasMoreToRead) {
    m.driveC.write("TWO.TXT", "ab");
    std::uint16_t handle = open(0x3D00, "TWO.TXT");
    EXPECT_EQ(onHandle(0x4406, handle).al(), 0xFF);
    onHandle(0x3F00, handle, 2);
    EXPECT_EQ(onHandle(0x4406, handle).al(), 0x00);
    // A move by 0 from the current position reports it: still 2, so asking for the status did not
    // disturb it.
    EXPECT_EQ(onHandle(0x4201, handle, 0, 0).ax, 2);  // the position stays
    EXPECT_EQ(onHandle(0x4407, 1).al(), 0xFF);
}

TEST_F(Files, DuplicatesShareThePositionAndForcedDuplicatesRedirect) {
    std::uint16_t handle = open(0x3C00, "OUT.TXT");
    Registers copy = onHandle(0x4500, handle);
    ASSERT_FALSE(copy.carry);
    m.put(bufferAt, "abc");
    onHandle(0x4000, handle, 2);
    // The copy writes the "c" behind the "ab" of the first handle, which gives position 3. With a
    // position of its own it would overwrite the "a" and stand at 1.
    onHandle(0x4000, copy.ax, 1, bufferAt + 2);
    EXPECT_EQ(onHandle(0x4201, copy.ax, 0, 0).ax, 3);
    // The copy has to go on working after the handle it was made from is closed.
    onHandle(0x3E00, handle);
    // Standard output into the file through handle 1.
    Registers forced = DosMachine::caller(0x4600);
    // BX is the open handle and CX the one to redirect. Handle 1 then writes at the shared
    // position 3, which puts the "!" after "abc".
    forced.bx = copy.ax;
    forced.cx = 1;
    EXPECT_FALSE(m.int21(forced).carry);
    m.put(bufferAt, "!");
    onHandle(0x4000, 1, 1);
    onHandle(0x3E00, copy.ax);
    onHandle(0x3E00, 1);
    EXPECT_EQ(hostFile("OUT.TXT"), "abc!");
}

TEST_F(Files, RenameAttributesAndDateTime) {
    m.driveC.write("OLD.TXT", "x");
    m.putName(secondNameAt, "NEW.TXT");
    m.putName(nameAt, "OLD.TXT");
    Registers rename = DosMachine::caller(0x5600);
    rename.dx = nameAt;
    rename.di = secondNameAt;
    EXPECT_FALSE(m.int21(rename).carry);
    EXPECT_TRUE(m.driveC.exists("NEW.TXT"));
    EXPECT_FALSE(m.driveC.exists("OLD.TXT"));

    // 20h is the archive bit; with read-only, 01h, set as well, the answer is 21h.
    EXPECT_EQ(withName(0x4300, "NEW.TXT").cx, 0x20);
    EXPECT_FALSE(withName(0x4301, "NEW.TXT", 0x01).carry);
    EXPECT_EQ(withName(0x4300, "NEW.TXT").cx, 0x21);
    EXPECT_EQ(withName(0x4100, "NEW.TXT").ax, kDosAccessDenied);
    // Read-only is cleared again, since it would stop both the open for writing and the delete
    // that follow.
    withName(0x4301, "NEW.TXT", 0x20);

    std::uint16_t handle = open(0x3D02, "NEW.TXT");
    // 1999-12-31 23:59:58
    Registers set = onHandle(0x5701, handle, 23 << 11 | 59 << 5 | 29, (19 << 9) | (12 << 5) | 31);
    EXPECT_FALSE(set.carry);
    Registers get = onHandle(0x5700, handle);
    // Seconds are kept in steps of two, so 29 means 58, and years count from 1980, so 19 means
    // 1999. An odd second could not come back unchanged.
    EXPECT_EQ(get.cx, 23 << 11 | 59 << 5 | 29);
    EXPECT_EQ(get.dx, (19 << 9) | (12 << 5) | 31);
    onHandle(0x3E00, handle);
    EXPECT_FALSE(withName(0x4100, "new.txt").carry);
    EXPECT_FALSE(m.driveC.exists("NEW.TXT"));
}

TEST_F(Files, DirectoriesMadeChangedIntoShownAndRemoved) {
    EXPECT_FALSE(withName(0x3900, "TOOLS").carry);
    EXPECT_TRUE(std::filesystem::is_directory(m.driveC.file("TOOLS")));
    EXPECT_FALSE(withName(0x3900, "TOOLS\\DEEPER").carry);
    EXPECT_FALSE(withName(0x3B00, "\\tools\\deeper").carry);
    Registers where = DosMachine::caller(0x4700);
    where.si = 0x0200;
    EXPECT_FALSE(m.int21(where).carry);
    // The path comes without a drive or a leading backslash: 12 characters and the closing zero.
    EXPECT_EQ(m.get(testing::callerData, 0x0200, 13), std::string("TOOLS\\DEEPER\0", 13));
    // Files go into the current directory.
    onHandle(0x3E00, open(0x3C00, "HERE.TXT"));
    EXPECT_TRUE(std::filesystem::exists(m.driveC.file("TOOLS/DEEPER/HERE.TXT")));
    // The current directory cannot be removed, so the test first goes two levels up to the root.
    // There TOOLS still refuses because it holds DEEPER; the file and then DEEPER have to go
    // first.
    EXPECT_EQ(withName(0x3A00, "\\TOOLS\\DEEPER").ax, kDosCurrentDirectory);
    EXPECT_FALSE(withName(0x3B00, "..\\..").carry);
    EXPECT_EQ(withName(0x3A00, "TOOLS").ax, kDosAccessDenied);  // not empty
    EXPECT_FALSE(withName(0x4100, "TOOLS\\DEEPER\\HERE.TXT").carry);
    EXPECT_FALSE(withName(0x3A00, "TOOLS\\DEEPER").carry);
    EXPECT_FALSE(std::filesystem::exists(m.driveC.file("TOOLS/DEEPER")));
}

TEST_F(Files, FindFirstAndNextWalkTheMatchingEntriesInTheDta) {
    m.driveC.write("b.txt", "12345");
    m.driveC.write("A.TXT", "1");
    m.driveC.write("C.DAT", "1");
    m.driveC.write("a-rather-long-name.txt", "1");  // no DOS name
    std::filesystem::create_directory(m.driveC.file("DIR.TXT"));
    // Searches report through the DTA, so it is moved to 3000h before the first one. In an entry
    // found there, the attribute is at offset 21, the size at 26 and the name at 30.
    Registers dta = DosMachine::caller(0x1A00);
    dta.dx = 0x3000;
    m.int21(dta);
    Registers get = m.int21(0x2F00);
    EXPECT_EQ(get.es, testing::callerData);
    EXPECT_EQ(get.bx, 0x3000);

    auto names = [&](const char* pattern, std::uint16_t attributes) {
        std::vector<std::string> found;
        Registers r = withName(0x4E00, pattern, attributes);
        while (!r.carry) {
            // The name field has 13 bytes, enough for 8.3 and a zero; c_str() cuts the string at
            // that zero.
            found.push_back(m.get(testing::callerData, 0x3000 + 30, 13).c_str());
            r = m.int21(0x4F00);
        }
        // A search that found something must end with "no more files". One that fails at once may
        // give another error, which the checks further down look at.
        if (!found.empty()) {
            EXPECT_EQ(r.ax, kDosNoMoreFiles);
        }
        return found;
    };
    // With attributes 0 the directory DIR.TXT is left out; 10h in the next search brings it in.
    EXPECT_EQ(names("*.TXT", 0), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(names("*.*", 0x10), (std::vector<std::string>{"A.TXT", "B.TXT", "C.DAT", "DIR.TXT"}));
    EXPECT_EQ(names("?.*", 0), (std::vector<std::string>{"A.TXT", "B.TXT", "C.DAT"}));
    EXPECT_EQ(names("C:\\B.TXT", 0), std::vector<std::string>{"B.TXT"});
    Registers found = withName(0x4E00, "b.txt", 0);
    // The size is four bytes, low byte first, so 5 is 05 00 00 00.
    EXPECT_EQ(m.get(testing::callerData, 0x3000 + 26, 4), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(m.pc.memory.readByte({testing::callerData, 0x3000 + 21}), 0x20);
    EXPECT_FALSE(found.carry);
    // A pattern without a match and a plain name without one give different errors.
    EXPECT_EQ(withName(0x4E00, "*.XYZ", 0).ax, kDosNoMoreFiles);
    EXPECT_EQ(withName(0x4E00, "NONE.TXT", 0).ax, kDosFileNotFound);
    EXPECT_EQ(withName(0x4E00, "NODIR\\*.*", 0).ax, kDosPathNotFound);
    // A folder but the root lists "." and ".." first.
    EXPECT_EQ(names("DIR.TXT\\*.*", 0x10), (std::vector<std::string>{".", ".."}));
}

TEST_F(Files, DrivesAndFreeSpace) {
    // 19h counts drives from A: = 0, so C: is 2. 36h and 4408h count from 1, so there C: is 3.
    EXPECT_EQ(m.int21(0x1900).al(), 2);
    Registers select = DosMachine::caller(0x0E00);
    select.dx = 0;
    EXPECT_EQ(m.int21(select).al(), 26);
    // A: can be made the current drive although it has no disk.
    EXPECT_EQ(m.int21(0x1900).al(), 0);
    Registers space = DosMachine::caller(0x3600);
    space.dx = 3;  // C:
    space = m.int21(space);
    // 64 sectors of 512 bytes make clusters of 32768 bytes; DX is the number of clusters on the
    // drive.
    EXPECT_EQ(space.ax, 64);
    EXPECT_EQ(space.cx, 512);
    EXPECT_GT(space.dx, 0);
    Registers none = DosMachine::caller(0x3600);
    none.dx = 1;  // A:, no disk
    EXPECT_EQ(m.int21(none).ax, 0xFFFF);
    Registers removable = DosMachine::caller(0x4408);
    removable.bx = 3;
    EXPECT_EQ(m.int21(removable).ax, 1);
}

// DOS moves the pointer of a handle before the start of its file without an
// error (from the position or the end); only a read or write there fails.
TEST_F(Files, ASeekBeforeTheStartIsNoError) {
    std::uint16_t handle = open(0x3C00, "SHORT.TXT");
    m.put(bufferAt, "abc");
    EXPECT_FALSE(onHandle(0x4000, handle, 3).carry);
    struct Case {
        std::uint16_t ax, cx, dx;
    };
    // The file has 3 bytes and the position is 3. FFFFFFF0h is -16, which leads to -13; FFFFFF00h
    // from the end is -256, which leads to -253. Both lie before the start.
    for (Case c : {Case{0x4201, 0xFFFF, 0xFFF0}, Case{0x4202, 0xFFFF, 0xFF00}}) {
        Registers seek = onHandle(c.ax, handle, c.cx, c.dx);
        EXPECT_FALSE(seek.carry) << std::hex << c.ax << ": error " << seek.ax;
    }
}

}  // namespace
}  // namespace platform::dos
