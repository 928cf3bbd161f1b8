/*
 * Looks backwards for an SS load by trying each possible length of a last instruction, from 1 to
 * 15 bytes. Each candidate is decoded forwards through prefixes, opcode, ModRM and operand, and
 * counts only if it uses up exactly the bytes given. Since the true start of the instruction is
 * unknown, B0h 17h (mov al, 17h) also matches, through its last byte.
 */
#include "platform/emulated/pc/stack_segment_load.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {
namespace {

constexpr std::uint8_t popSs = 0x17;
constexpr std::uint8_t movSegmentRegister = 0x8E;
constexpr int ssRegister = 2;
constexpr std::uint8_t addressSize = 0x67;

bool isPrefix(std::uint8_t byte) {
    constexpr std::array<std::uint8_t, 11> prefixes = {
        0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65,  // segment overrides
        0x66, 0x67,                          // operand and address size
        0xF0, 0xF2, 0xF3,                    // LOCK, REPNE, REP
    };
    return std::find(prefixes.begin(), prefixes.end(), byte) != prefixes.end();
}

// How many bytes follow the ModRM byte (SIB, displacement), when `rest`
// holds enough of them to tell.
std::optional<std::size_t> operandBytes(std::uint8_t modrm, bool address32,
                                        std::span<const std::uint8_t> rest) {
    int mod = modrm >> 6;
    int rm = modrm & 7;
    if (mod == 3) return 0;
    if (!address32) {
        // In 16-bit addressing, mod 0 with rm 6 means a bare 16-bit address instead of [bp].
        if (mod == 0) return rm == 6 ? 2 : 0;
        return mod == 1 ? 1 : 2;
    }
    std::size_t sib = 0;
    bool baseIsDisplacement = mod == 0 && rm == 5;
    if (rm == 4) {
        if (rest.empty()) return std::nullopt;
        sib = 1;
        // A SIB base of 5 under mod 0 means no base register but a 32-bit displacement: ModRM 14h
        // with SIB 25h gives 1 + 4 = 5 bytes.
        baseIsDisplacement = mod == 0 && (rest[0] & 7) == 5;
    }
    if (baseIsDisplacement) return sib + 4;
    if (mod == 0) return sib;
    return sib + (mod == 1 ? 1 : 4);
}

// Whether `code` is exactly one SS load.
bool isStackSegmentLoad(std::span<const std::uint8_t> code) {
    std::size_t at = 0;
    // Addresses are taken as 16-bit unless a 67h prefix appears.
    bool address32 = false;
    while (at < code.size() && isPrefix(code[at])) address32 |= code[at++] == addressSize;
    if (at == code.size()) return false;
    std::uint8_t opcode = code[at++];
    if (opcode == popSs) return at == code.size();
    if (opcode != movSegmentRegister || at == code.size()) return false;
    std::uint8_t modrm = code[at++];
    // The middle three bits name the segment register: D0h gives 2 (SS), C0h gives 0 (ES).
    if (((modrm >> 3) & 7) != ssRegister) return false;
    std::optional<std::size_t> operand = operandBytes(modrm, address32, code.subspan(at));
    // Too few bytes fail as well as too many: 8Eh 16h 34h needs two operand bytes and has one.
    return operand && at + *operand == code.size();
}

}  // namespace

bool mayEndWithStackSegmentLoad(std::span<const std::uint8_t> code) {
    std::size_t longest = std::min(code.size(), longestInstruction);
    for (std::size_t length = 1; length <= longest; ++length)
        if (isStackSegmentLoad(code.last(length))) return true;
    return false;
}

}  // namespace platform
