// Handle functions on files and devices: create, open, close, read, write,
// seek (3Ch-42h), delete (41h), attributes (43h), IOCTL (44h), duplicate
// (45h, 46h), rename (56h), date and time (57h), create new (5Bh), commit (68h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/emulated/dos/console_io.h"
#include "platform/emulated/dos/file_times.h"
#include "platform/emulated/dos/int21_services.h"
#include "platform/emulated/pc/idle_polls.h"
#include "platform/host/files/dos_error.h"
#include "platform/host/files/write_all.h"

namespace platform::dos {
namespace {

// Device information words (IOCTL 00h).
constexpr std::uint16_t isDevice = 0x0080;
// Bits 0 and 1 say standard input and output, bit 7 says device; together the word is D3h.
constexpr std::uint16_t consoleDevice = 0x0080 | 0x0040 | 0x0010 | 0x0002 | 0x0001;
constexpr std::uint16_t nulDevice = 0x0080 | 0x0040 | 0x0004;
// IOCTL 00h reports this bit from OpenFile::binary and 01h sets that field from it, so both must
// use the same mask.
constexpr std::uint16_t rawMode = 0x0020;
// Set in a file's word until writeHandle has marked the file as written.
constexpr std::uint16_t notWritten = 0x0040;

// Callers pass errno straight after the failed call, before another library call can change it.
int hostError(int error, FileOperation operation, const std::filesystem::path& path = {}) {
    return dosErrorFromErrno(error, operation, path.string());
}

// Sets no host descriptor, so the handle functions look at `device` before they use `fd`. The
// caller must have ruled out DeviceName::none, which would get the name "NUL" here.
std::unique_ptr<OpenFile> deviceFile(DeviceName device, std::uint8_t mode) {
    auto file = std::make_unique<OpenFile>();
    file->device = device;
    file->accessMode = mode;
    file->dosName = device == DeviceName::console   ? "CON"
                    : device == DeviceName::printer ? "PRN"
                    : device == DeviceName::aux     ? "AUX"
                                                    : "NUL";
    return file;
}

void giveHandle(Dos& dos, Registers& r, std::unique_ptr<OpenFile> file) {
    int handle = addHandle(dos, std::move(file));
    // One int carries both outcomes: a handle from 0 up, or a DOS error with its sign turned, so
    // -4 becomes error 4.
    if (handle < 0) return fail(dos, r, -handle);
    r.ax = static_cast<std::uint16_t>(handle);
    succeed(r);
}

// 3Ch (any file), 5Bh (only a new one): the file empty and open for both.
void createFile(Dos& dos, Registers& r, bool onlyNew) {
    auto named = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    // A device name ends the work here for 5Bh too, before the test for an existing file; the
    // device is opened for reading and writing.
    if (target.device != DeviceName::none) return giveHandle(dos, r, deviceFile(target.device, 2));
    // A path without parts is the root of the drive, which cannot be created as a file.
    if (target.path.parts.empty()) return fail(dos, r, kDosAccessDenied);
    HostEntryInfo info;
    if (target.location.exists) {
        if (onlyNew) return fail(dos, r, kDosFileExists);
        // O_TRUNC below would empty an existing file, so directories and read-only files have to
        // be refused first.
        if (!hostEntryInfo(target.location.path, info) ||
            (info.attributes & (directoryAttribute | readOnlyAttribute)) != 0)
            return fail(dos, r, kDosAccessDenied);
    }
    // O_CLOEXEC keeps the descriptor out of programs the host process may start.
    int fd = ::open(target.location.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(dos, r, hostError(errno, FileOperation::open, target.location.path));
    // A read-only file is made so, yet this handle may still write it.
    if ((r.cx & readOnlyAttribute) != 0) fchmod(fd, 0444);
    auto file = std::make_unique<OpenFile>();
    file->fd = fd;
    file->dosName = target.path.text();
    file->drive = target.path.drive;
    file->accessMode = 2;
    giveHandle(dos, r, std::move(file));
}

void openFile(Dos& dos, Registers& r) {
    // The low three bits are the access: 0 read, 1 write, 2 both. AL = C2h gives mode 2 and,
    // through bit 7, noInherit; the sharing bits between them are not looked at. A bad mode fails
    // before the name is resolved, so it wins over a missing file.
    std::uint8_t mode = r.al() & 0x07;
    if (mode > 2) return fail(dos, r, kDosInvalidAccess);
    auto named = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (target.device != DeviceName::none)
        return giveHandle(dos, r, deviceFile(target.device, mode));
    if (!target.location.exists) return fail(dos, r, kDosFileNotFound);
    HostEntryInfo info;
    if (!hostEntryInfo(target.location.path, info) || (info.attributes & directoryAttribute) != 0)
        return fail(dos, r, kDosAccessDenied);
    // Tested here because the host's own permission check would let a superuser open the file for
    // writing.
    if (mode != 0 && (info.attributes & readOnlyAttribute) != 0)
        return fail(dos, r, kDosAccessDenied);
    int flags = (mode == 0 ? O_RDONLY : mode == 1 ? O_WRONLY : O_RDWR) | O_CLOEXEC;
    int fd = ::open(target.location.path.c_str(), flags);
    if (fd < 0) return fail(dos, r, hostError(errno, FileOperation::open, target.location.path));
    auto file = std::make_unique<OpenFile>();
    file->fd = fd;
    file->dosName = target.path.text();
    file->drive = target.path.drive;
    file->accessMode = mode;
    file->noInherit = (r.al() & 0x80) != 0;
    giveHandle(dos, r, std::move(file));
}

// A line typed at the console, with its carriage return and line feed, given
// out over as many reads as the program makes.
std::size_t readConsole(Dos& dos, OpenFile& console, std::span<std::uint8_t> out) {
    // In binary mode keys fill the whole of `out`, one byte for a key, without line editing or an
    // added line end.
    if (console.binary) {
        for (std::uint8_t& byte : out) byte = keyCharacter(dos.keyboard.readKey());
        return out.size();
    }
    // The rest of the line is kept in the services, not in the OpenFile, so console handles share
    // it and IOCTL 06h can see that input is left.
    std::string& line = dos.services.consoleLine;
    if (line.empty()) {
        std::array<std::uint8_t, 130> buffer{};
        buffer[0] = 128;
        // The exception leaves before consoleLine is assigned, so a line broken off by Ctrl-Break
        // gives nothing to the next read. No function here catches it.
        bufferedInput(dos, buffer, [] { throw CtrlBreakTyped{}; });
        // Byte 0 is the room given, byte 1 comes back as the count, and the text starts at byte 2.
        // Typing "ab" gives a count of 2 and a line of four bytes, "ab\r\n".
        line.assign(buffer.begin() + 2, buffer.begin() + 2 + buffer[1]);
        line += "\r\n";
        writeCharacter(dos, '\n');
    }
    // With "ab\r\n" waiting, a read of 3 bytes gets "ab\r" and the next one gets "\n" without
    // asking for a new line.
    std::size_t count = std::min(out.size(), line.size());
    std::copy_n(line.begin(), count, out.begin());
    line.erase(0, count);
    return count;
}

void readHandle(Dos& dos, Registers& r) {
    OpenFile* file = fileOfHandle(dos, r.bx);
    if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
    if (file->accessMode == 1) return fail(dos, r, kDosAccessDenied);
    std::vector<std::uint8_t> bytes(r.cx);
    std::size_t got = 0;
    switch (file->device) {
        case DeviceName::none: {
            ssize_t count;
            // A signal can interrupt the host read before it has any data. That is no error of the
            // program's, so the read is made again.
            do count = ::read(file->fd, bytes.data(), bytes.size());
            while (count < 0 && errno == EINTR);
            if (count < 0) return fail(dos, r, hostError(errno, FileOperation::read));
            got = static_cast<std::size_t>(count);
            break;
        }
        case DeviceName::console:
            got = readConsole(dos, *file, bytes);
            break;
        default:
            break;  // AUX, PRN and NUL have nothing to read
    }
    FarAddress to{r.ds, r.dx};
    // The program's buffer is changed just as far as bytes came; the rest keeps its contents.
    dos.pc.memory.write(to, std::span(bytes).first(got));
    // Programs load overlays and other code through this call, so the machine must learn which
    // bytes are new.
    if (got > 0) dos.pc.codeMayHaveChanged(linearAddress(to), static_cast<std::uint32_t>(got));
    // Fewer bytes than CX is still success; 0 tells the program it is at the end of the file.
    r.ax = static_cast<std::uint16_t>(got);
    succeed(r);
}

void writeHandle(Dos& dos, Registers& r) {
    OpenFile* file = fileOfHandle(dos, r.bx);
    if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
    if (file->accessMode == 0) return fail(dos, r, kDosAccessDenied);
    std::vector<std::uint8_t> bytes(r.cx);
    dos.pc.memory.read({r.ds, r.dx}, bytes);
    switch (file->device) {
        case DeviceName::none:
            // After the cut the empty buffer goes on through writeAll like other data, so the file
            // is marked as written too.
            if (bytes.empty()) {
                // A write of no bytes cuts the file (or lengthens it) to the position.
                off_t at = lseek(file->fd, 0, SEEK_CUR);
                if (at < 0 || ftruncate(file->fd, at) != 0)
                    return fail(dos, r, hostError(errno, FileOperation::write));
            }
            if (int error =
                    writeAll(file->fd, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
                error != 0)
                return fail(dos, r, hostError(error, FileOperation::write));
            // Clears the "not written" bit that deviceInformation reports.
            file->written = true;
            break;
        case DeviceName::console:
            for (std::uint8_t c : bytes) writeCharacter(dos, c);
            break;
        case DeviceName::printer:
            // The job starts at the first write, so a handle that prints nothing opens none. It is
            // kept in the OpenFile, and later writes through it go on with the same job.
            if (!file->printerJob) {
                int error = 0;
                file->printerJob = DosFile::open("PRN", DosFile::Mode::append, error);
                if (!file->printerJob) return fail(dos, r, error);
            }
            if (int error = file->printerJob->write(
                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
                return fail(dos, r, error);
            break;
        default:
            break;  // AUX and NUL take everything
    }
    // A failed file or printer write has returned by now, so the count given back is the full one
    // asked for.
    r.ax = r.cx;
    succeed(r);
}

void seekHandle(Dos& dos, Registers& r) {
    OpenFile* file = fileOfHandle(dos, r.bx);
    if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
    if (r.al() > 2) return fail(dos, r, kDosInvalidFunction);
    // A device has no position: a seek with a valid origin succeeds and answers 0.
    if (file->device != DeviceName::none) {
        r.ax = r.dx = 0;
        return succeed(r);
    }
    // CX is the high word. FFFFh and FFFBh make FFFFFFFBh, which is -5 as a signed number.
    auto distance = static_cast<std::int32_t>(std::uint32_t{r.cx} << 16 | r.dx);
    // From the start, the distance has no sign.
    off_t base = 0;
    if (r.al() == 1) base = lseek(file->fd, 0, SEEK_CUR);
    if (r.al() == 2) base = lseek(file->fd, 0, SEEK_END);
    // The host refuses to tell a position for something that cannot seek, such as a pipe.
    if (base < 0) return fail(dos, r, kDosInvalidFunction);
    // In a file of 12 bytes, FFFFFFFBh from the end gives 12 - 5 = 7; from the start the same bits
    // mean 4294967291. Hence the cast back to unsigned for origin 0.
    off_t target = r.al() == 0 ? off_t{static_cast<std::uint32_t>(distance)} : base + distance;
    // DOS keeps the pointer as 32 bits without a sign: a move before the start
    // is no error, the pointer wraps to the top of that range, and a read
    // there finds the end of the file.
    off_t at = lseek(file->fd, off_t{static_cast<std::uint32_t>(target)}, SEEK_SET);
    if (at < 0) return fail(dos, r, kDosInvalidFunction);
    // The new position goes back as DX:AX: 12345h gives DX = 1 and AX = 2345h.
    r.ax = static_cast<std::uint16_t>(at & 0xFFFF);
    r.dx = static_cast<std::uint16_t>((at >> 16) & 0xFFFF);
    succeed(r);
}

void deleteFile(Dos& dos, Registers& r) {
    auto named = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (target.device != DeviceName::none) return fail(dos, r, kDosAccessDenied);
    if (!target.location.exists) return fail(dos, r, kDosFileNotFound);
    HostEntryInfo info;
    // unlink asks for write permission on the folder, not on the file, so the host would delete a
    // read-only file; the attribute must be tested here.
    if (!hostEntryInfo(target.location.path, info) ||
        (info.attributes & (directoryAttribute | readOnlyAttribute)) != 0)
        return fail(dos, r, kDosAccessDenied);
    if (::unlink(target.location.path.c_str()) != 0)
        return fail(dos, r, hostError(errno, FileOperation::write, target.location.path));
    succeed(r);
}

void attributes(Dos& dos, Registers& r) {
    if (r.al() > 1) return fail(dos, r, kDosInvalidFunction);
    auto named = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    if (auto* error = std::get_if<int>(&named)) return fail(dos, r, *error);
    NamedFile& target = std::get<NamedFile>(named);
    if (target.device != DeviceName::none) {
        // A device has no attributes: reading them gives 0, and setting them succeeds without
        // effect.
        if (r.al() == 0) r.cx = 0;
        return succeed(r);
    }
    HostEntryInfo info;
    if (!target.location.exists || !hostEntryInfo(target.location.path, info))
        return fail(dos, r, kDosFileNotFound);
    if (r.al() == 0) {
        // The attributes are returned in CX, and AX repeats them.
        r.cx = info.attributes;
        r.ax = info.attributes;
        return succeed(r);
    }
    // A directory's attributes cannot be set, nor can a file be turned into a directory or a
    // volume label.
    if ((info.attributes & directoryAttribute) != 0 ||
        (r.cx & (volumeAttribute | directoryAttribute)))
        return fail(dos, r, kDosAccessDenied);
    // Only read-only has a host meaning: the owner's write permission.
    struct stat status {};
    stat(target.location.path.c_str(), &status);
    // Keeps the permission bits and drops the file type, which chmod does not take.
    mode_t mode = status.st_mode & 07777;
    // Setting read-only takes away write permission for all, 0644 to 0444; clearing it gives it
    // back to the owner, 0444 to 0644. Read and execute bits stay as they were.
    mode = (r.cx & readOnlyAttribute) ? mode & ~mode_t{0222} : mode | S_IWUSR;
    if (chmod(target.location.path.c_str(), mode) != 0)
        return fail(dos, r, hostError(errno, FileOperation::write, target.location.path));
    succeed(r);
}

std::uint16_t deviceInformation(const OpenFile& file) {
    std::uint16_t word = 0;
    switch (file.device) {
        case DeviceName::none:
            // A file has bit 7 clear and its drive in the low bits, counted from A: = 0. A new
            // file on C: gives 2 with the "not written" bit, 0042h. The early return keeps the raw
            // bit, which belongs to devices, out of the word.
            word = static_cast<std::uint16_t>(file.drive & 0x3F);
            if (!file.written) word |= notWritten;
            return word;
        case DeviceName::console:
            word = consoleDevice;
            break;
        case DeviceName::nul:
            word = nulDevice;
            break;
        default:
            word = isDevice | notWritten;
    }
    if (file.binary) word |= rawMode;
    return word;
}

void ioctl(Dos& dos, Registers& r) {
    switch (r.al()) {
        case 0x00:
        case 0x01: {
            OpenFile* file = fileOfHandle(dos, r.bx);
            if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
            if (r.al() == 0x00) {
                r.dx = deviceInformation(*file);
                r.ax = r.dx;
                return succeed(r);
            }
            // Files have no raw mode to set. For a device the raw bit alone is taken from DL; the
            // others are ignored.
            if (file->device == DeviceName::none) return fail(dos, r, kDosInvalidFunction);
            file->binary = (r.dl() & rawMode) != 0;
            return succeed(r);
        }
        case 0x06:
        case 0x07: {
            // Input or output status: FFh ready, 00h not.
            OpenFile* file = fileOfHandle(dos, r.bx);
            if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
            // Output status, and input from devices other than the console, stay at this default
            // of ready.
            bool ready = true;
            if (r.al() == 0x06 && file->device == DeviceName::console) {
                // Peeking leaves the key in place for the read that follows. The rest of a line
                // already typed counts as input as well.
                ready = !dos.services.consoleLine.empty() || dos.keyboard.peekKey().has_value();
                if (!ready) noteIdlePoll(dos.pc, dos.keyboard);  // a program waiting in a loop
            } else if (r.al() == 0x06 && file->device == DeviceName::none) {
                struct stat status {};
                // Moving by 0 from the current position just asks for it. With 2 bytes in the
                // file, position 0 is ready and position 2 is not.
                ready = fstat(file->fd, &status) == 0 &&
                        lseek(file->fd, 0, SEEK_CUR) < status.st_size;  // not at the end
            }
            r.setAl(ready ? 0xFF : 0x00);
            return succeed(r);
        }
        case 0x08: {
            std::optional<int> drive = numberedDrive(dos, r.bl());
            if (!drive) return fail(dos, r, kDosInvalidDrive);
            // numberedDrive answers an index from A: = 0, so C: is 2 and gives 1, a fixed drive; 0
            // means removable.
            r.ax = *drive < 2 ? 0 : 1;  // A: and B: are diskette drives
            return succeed(r);
        }
        case 0x0E: {
            std::optional<int> drive = numberedDrive(dos, r.bl());
            if (!drive) return fail(dos, r, kDosInvalidDrive);
            r.setAl(0);  // each drive has one letter
            return succeed(r);
        }
        default:
            // Subfunctions not handled above are traced before they fail, so that a program
            // needing one can be noticed.
            dos.pc.traceUnserved(0x21, r);
            fail(dos, r, kDosInvalidFunction);
    }
}

void renameFile(Dos& dos, Registers& r) {
    auto from = resolveName(dos, readAsciiz(dos, r.ds, r.dx));
    auto to = resolveName(dos, readAsciiz(dos, r.es, r.di));
    // When both names are bad, the error of the old name is the one reported.
    if (auto* error = std::get_if<int>(&from)) return fail(dos, r, *error);
    if (auto* error = std::get_if<int>(&to)) return fail(dos, r, *error);
    NamedFile& source = std::get<NamedFile>(from);
    NamedFile& target = std::get<NamedFile>(to);
    if (source.device != DeviceName::none || target.device != DeviceName::none)
        return fail(dos, r, kDosAccessDenied);
    // A rename changes the name or the folder of an entry within one drive; it does not copy data
    // to another.
    if (source.path.drive != target.path.drive) return fail(dos, r, kDosNotSameDevice);
    if (!source.location.exists) return fail(dos, r, kDosFileNotFound);
    // The host's rename silently replaces an existing file, so an existing target must be refused
    // before the call. The root has no parts and cannot be a target either.
    if (target.location.exists || target.path.parts.empty()) return fail(dos, r, kDosAccessDenied);
    if (std::rename(source.location.path.c_str(), target.location.path.c_str()) != 0)
        return fail(dos, r, hostError(errno, FileOperation::write, target.location.path));
    succeed(r);
}

void fileDateTime(Dos& dos, Registers& r) {
    OpenFile* file = fileOfHandle(dos, r.bx);
    if (file == nullptr) return fail(dos, r, kDosInvalidHandle);
    if (r.al() > 1) return fail(dos, r, kDosInvalidFunction);
    // A device has no time stamp: reading gives zeros and setting does nothing.
    if (file->device != DeviceName::none) {
        if (r.al() == 0) r.cx = r.dx = 0;
        return succeed(r);
    }
    if (r.al() == 0) {
        struct stat status {};
        fstat(file->fd, &status);
        PackedDateTime packed = packDateTime(status.st_mtime);
        r.cx = packed.time;
        r.dx = packed.date;
        return succeed(r);
    }
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time, the one that AL = 00h reads back.
    timespec times[2] = {{0, UTIME_OMIT}, {unpackDateTime({r.cx, r.dx}), 0}};
    if (futimens(file->fd, times) != 0) return fail(dos, r, hostError(errno, FileOperation::write));
    succeed(r);
}

void duplicate(Dos& dos, Registers& r) {
    // As with addHandle, a negative answer is a DOS error with its sign turned.
    int handle = duplicateHandle(dos, r.bx);
    if (handle < 0) return fail(dos, r, -handle);
    r.ax = static_cast<std::uint16_t>(handle);
    succeed(r);
}

}  // namespace

// True means that the function number belongs here, even if the call failed: the outcome is in the
// registers. False leaves the registers untouched.
bool serveFiles(Dos& dos, Registers& r) {
    switch (r.ah()) {
        case 0x0D:
            return true;  // disk reset: host writes are not held back
        case 0x3C:
            createFile(dos, r, false);
            return true;
        case 0x5B:
            createFile(dos, r, true);
            return true;
        case 0x3D:
            openFile(dos, r);
            return true;
        case 0x3E:
            // closeHandle answers 0 or the DOS error itself, unlike duplicateHandle, whose errors
            // are negative.
            if (int error = closeHandle(dos, r.bx))
                fail(dos, r, error);
            else
                succeed(r);
            return true;
        case 0x3F:
            readHandle(dos, r);
            return true;
        case 0x40:
            writeHandle(dos, r);
            return true;
        case 0x41:
            deleteFile(dos, r);
            return true;
        case 0x42:
            seekHandle(dos, r);
            return true;
        case 0x43:
            attributes(dos, r);
            return true;
        case 0x44:
            ioctl(dos, r);
            return true;
        case 0x45:
            duplicate(dos, r);
            return true;
        case 0x46:
            if (int error = forceDuplicate(dos, r.bx, r.cx))
                fail(dos, r, error);
            else
                succeed(r);
            return true;
        case 0x56:
            renameFile(dos, r);
            return true;
        case 0x57:
            fileDateTime(dos, r);
            return true;
        case 0x68:
            // Commit checks the handle and no more, as writeHandle has already passed a file's
            // bytes to the host.
            if (fileOfHandle(dos, r.bx) == nullptr)
                fail(dos, r, kDosInvalidHandle);
            else
                succeed(r);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::dos
