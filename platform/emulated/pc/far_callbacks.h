#pragma once
// Host routines standing at far addresses. Where a vector, a program segment
// prefix or a jump names a routine of DOS, of the BIOS or of the menu, the
// address maps to a host callback, which sees the registers that the routine
// would see. Every other address holds real x86 code, which the processor runs
// (RealCode): the processor stops when it arrives at a routine's address, and a
// host call or jump to an address without a routine goes to the processor.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/emulated/pc/far_address.h"

namespace platform {

// The processor state a routine sees. `carry` and `zero` are the two flags
// that services return results in; they stand apart from `flags` so that a
// routine sets them without bit masks, and the processor merges them into the
// FLAGS that the caller gets back.
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
    std::uint16_t sp = 0, ss = 0, cs = 0, ip = 0;
    std::uint16_t flags = 0x0202;  // interrupts enabled
    bool carry = false;
    bool zero = false;

    std::uint8_t al() const { return static_cast<std::uint8_t>(ax & 0xFF); }
    std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
    void setAl(std::uint8_t value) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | value); }
    void setAh(std::uint8_t value) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | value << 8); }
    std::uint8_t bl() const { return static_cast<std::uint8_t>(bx & 0xFF); }
    std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
    std::uint8_t cl() const { return static_cast<std::uint8_t>(cx & 0xFF); }
    std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
    std::uint8_t dl() const { return static_cast<std::uint8_t>(dx & 0xFF); }
    std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
};

using FarCallback = std::function<void(Registers&)>;

// How a routine gives control back when the processor reached it. An interrupt
// service returns as IRET does, with `carry` and `zero` merged into the flags
// the caller gets back; a far-called routine as RETF does; a jump target
// (a terminate address, a program's entry) never returns, it passes control on.
// A routine may also set a new cs:ip in the registers: control goes there.
enum class RomReturn { none, interruptReturn, farReturn };

// The machine was asked to do what real code cannot survive either: run an
// address that holds no routine, or come back from a jump. A service throws it
// too when the running program asks for what this PC cannot do (a graphics
// mode): the program ends with the message, and the menu comes back.
class EmulationFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The processor, as far as host code calls into real code.
class RealCode {
  public:
    virtual ~RealCode() = default;
    // Runs the real code at `at` as an interrupt handler: with the registers
    // given (a stack of 0000:0000 means the running program's), until it returns
    // with IRET (or RETF); `registers` then hold what it left.
    virtual void call(FarAddress at, Registers& registers) = 0;
    // Control goes to the real code at `at` with `registers` and never comes back here.
    [[noreturn]] virtual void jump(FarAddress at, Registers& registers) = 0;
};

class FarCallbacks {
  public:
    // The ROM segment, where DOS's and the BIOS's own routines are placed.
    static constexpr std::uint16_t romSegment = 0xF000;

    void add(FarAddress at, std::string name, FarCallback routine,
             RomReturn howItReturns = RomReturn::none);
    // Places a routine at the next free address in the ROM segment.
    FarAddress addInRom(std::string name, FarCallback routine,
                        RomReturn howItReturns = RomReturn::none);
    // How the routine at `at` gives control back to real code.
    RomReturn returnOf(FarAddress at) const;
    bool contains(FarAddress at) const { return routines_.count(key(at)) != 0; }
    std::string nameAt(FarAddress at) const;

    // Every address that holds a routine, and a number that changes whenever one is added.
    std::vector<FarAddress> addresses() const;
    std::uint64_t generation() const { return generation_; }

    // The processor that runs the real code at addresses without a routine.
    void setRealCode(RealCode* processor) { realCode_ = processor; }

    // Calls the routine at `at`, or runs the real code there as an interrupt
    // handler; without a processor an address without a routine is a fault.
    void call(FarAddress at, Registers& registers) const;
    // Transfers control to a routine that never comes back (it ends by passing
    // control elsewhere, as a jump target must), or to the real code at `at`.
    [[noreturn]] void jump(FarAddress at, Registers& registers) const;

  private:
    static std::uint32_t key(FarAddress at) { return std::uint32_t{at.segment} << 16 | at.offset; }

    struct Routine {
        std::string name;
        FarCallback call;
        RomReturn howItReturns = RomReturn::none;
    };
    std::map<std::uint32_t, Routine> routines_;
    std::uint16_t nextRomOffset_ = 0x0100;
    std::uint64_t generation_ = 0;
    RealCode* realCode_ = nullptr;
};

std::string formatFarAddress(FarAddress at);

}  // namespace platform
