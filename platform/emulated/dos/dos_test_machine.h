#pragma once
// A PC with DOS booted on it, for tests of the services as routines: drive C:
// is a temporary folder, keys are typed in advance, and a call goes through
// the interrupt vector as a program's INT instruction would.

#include <string>

#include "platform/emulated/dos/dos.h"
#include "platform/emulated/pc/interrupt_frame.h"
#include "platform/emulated/pc/interrupt_vectors.h"
#include "tests/support/run_program.h"

namespace platform::dos::testing {

struct NoChildStarter final : ChildStarter {
    ChildRun run(const std::filesystem::path&, const std::string&,
                 const std::filesystem::path&) override {
        return {false, "not in these tests"};
    }
};

// A far address of the program that calls, and the place of its stack.
inline constexpr std::uint16_t callerCode = 0x5000;
inline constexpr std::uint16_t callerData = 0x6000;

struct DosMachine {
    testsupport::TempDir driveC;
    Pc pc;
    ScriptedKeyboard keys;
    NoChildStarter starter;
    std::unique_ptr<Dos> dos;
    std::vector<std::string> trace;

    explicit DosMachine(PcConfig pcConfig = {}) {
        powerOn(pc, pcConfig);
        pc.keyboard = &keys;
        pc.traceUnserved = [this](std::uint8_t vector, const Registers& r) {
            char line[32];
            std::snprintf(line, sizeof line, "%02X %04X", vector, r.ax);
            trace.push_back(line);
        };
        DosConfig config;
        config.driveDirectories[2] = std::filesystem::path(driveC.path());
        dos = std::make_unique<Dos>(pc, keys, starter, config);
        bootDos(*dos);
    }

    // Registers of a caller whose DS and ES point to its data, with a stack.
    static Registers caller(std::uint16_t ax) {
        Registers r;
        r.ax = ax;
        r.cs = callerCode;
        r.ip = 0x0102;
        r.ds = r.es = callerData;
        r.ss = callerData;
        r.sp = 0xFF00;
        return r;
    }

    // As the processor does it: the frame on the caller's stack, the routine
    // entered at its own address, and IRET unless the routine sent control elsewhere.
    Registers interrupt(std::uint8_t vector, Registers r) {
        FarAddress at = interruptVector(pc.memory, vector);
        for (std::uint16_t word : {r.flags, r.cs, r.ip}) {
            r.sp = static_cast<std::uint16_t>(r.sp - 2);
            pc.memory.writeWord({r.ss, r.sp}, word);
        }
        r.flags &= ~interruptEnableFlag;
        r.carry = (r.flags & 1) != 0;
        r.zero = (r.flags & 0x40) != 0;
        r.cs = at.segment;
        r.ip = at.offset;
        pc.callbacks.call(at, r);
        if (r.cs != at.segment || r.ip != at.offset) return r;
        bool carry = r.carry, zero = r.zero;
        r = afterInterruptReturn(pc.memory, r);
        r.carry = carry;
        r.zero = zero;
        return r;
    }
    Registers int21(Registers r) { return interrupt(0x21, r); }
    Registers int21(std::uint16_t ax) { return int21(caller(ax)); }

    // Writes bytes at callerData:offset (an ASCIIZ name with its zero).
    void put(std::uint16_t offset, std::string_view bytes) {
        pc.memory.write({callerData, offset},
                        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    void putName(std::uint16_t offset, std::string_view name) {
        put(offset, std::string(name) + '\0');
    }
    std::string get(std::uint16_t segment, std::uint16_t offset, std::size_t count) const {
        std::string bytes(count, '\0');
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(
                pc.memory.readByte({segment, static_cast<std::uint16_t>(offset + i)}));
        return bytes;
    }
    std::string screenRow(int row, int count = 80) const {
        return get(0xB800, static_cast<std::uint16_t>(160 * row),
                   static_cast<std::size_t>(count) * 2);
    }
    // The characters of a row, without attributes.
    std::string rowText(int row, int count = 80) const {
        std::string cells = screenRow(row, count), text;
        for (std::size_t i = 0; i < cells.size(); i += 2) text += cells[i];
        return text;
    }
};

}  // namespace platform::dos::testing
