/*
 * Keeps the emulated megabyte in one zeroed block and records which text cells its writes touch.
 * Byte, word and far-pointer writes go through writeByte, while the block operations walk linear
 * addresses themselves; both paths end in noteWrite, which feeds the damage of the two screens.
 * Code that writes through data() bypasses that record and needs damageBothScreens.
 */
#include "platform/emulated/pc/real_mode_memory.h"

#include <cstring>
#include <new>

namespace platform {
namespace {

// A segment counts 16-byte paragraphs, so B800h shifted left by 4 gives the linear address B8000h.
constexpr std::uint32_t colourBase = std::uint32_t{colourTextSegment} << 4;
constexpr std::uint32_t monoBase = std::uint32_t{monoTextSegment} << 4;
constexpr std::size_t pageBytes = 4096;

}  // namespace

RealModeMemory::RealModeMemory()
    : bytes_(static_cast<std::uint8_t*>(std::aligned_alloc(pageBytes, size))) {
    if (!bytes_) throw std::bad_alloc();
    std::memset(bytes_.get(), 0, size);
}

void RealModeMemory::damageBothScreens() {
    colourDamage_.markAll();
    monoDamage_.markAll();
}

void RealModeMemory::noteWrite(std::uint32_t linear) {
    auto markIn = [linear](TextDamage& damage, std::uint32_t base) {
        // The lower bound must be tested before the subtraction below, which is unsigned and would
        // wrap.
        if (linear < base || linear >= base + textPageBytes) return;
        std::uint32_t cellByte = linear - base;
        // Character and attribute bytes map to the same cell: linear B80A3h is byte 163 of the
        // page, so row 1 and column 3 / 2 = 1.
        damage.mark(static_cast<int>(cellByte / 160), static_cast<int>(cellByte % 160 / 2));
    };
    markIn(colourDamage_, colourBase);
    markIn(monoDamage_, monoBase);
}

void RealModeMemory::writeByte(FarAddress at, std::uint8_t value) {
    std::uint32_t linear = linearAddress(at);
    bytes_[linear] = value;
    noteWrite(linear);
}

std::uint16_t RealModeMemory::readWord(FarAddress at) const {
    return static_cast<std::uint16_t>(readByte(at) | readByte(advance(at, 1)) << 8);
}

void RealModeMemory::writeWord(FarAddress at, std::uint16_t value) {
    writeByte(at, static_cast<std::uint8_t>(value & 0xFF));
    writeByte(advance(at, 1), static_cast<std::uint8_t>(value >> 8));
}

FarAddress RealModeMemory::readFarPointer(FarAddress at) const {
    return FarAddress{readWord(advance(at, 2)), readWord(at)};
}

void RealModeMemory::writeFarPointer(FarAddress at, FarAddress value) {
    writeWord(at, value.offset);
    writeWord(advance(at, 2), value.segment);
}

void RealModeMemory::read(FarAddress from, std::span<std::uint8_t> out) const {
    std::uint32_t linear = linearAddress(from);
    for (auto& byte : out) {
        byte = bytes_[linear];
        // Block operations run on past the end of a segment and wrap only at the megabyte, from
        // FFFFFh to 0, whereas words wrap at offset FFFFh.
        linear = (linear + 1) % size;
    }
}

void RealModeMemory::write(FarAddress to, std::span<const std::uint8_t> data) {
    std::uint32_t linear = linearAddress(to);
    for (std::uint8_t byte : data) {
        bytes_[linear] = byte;
        noteWrite(linear);
        linear = (linear + 1) % size;
    }
}

void RealModeMemory::fill(FarAddress to, std::uint32_t count, std::uint8_t value) {
    std::uint32_t linear = linearAddress(to);
    for (std::uint32_t i = 0; i < count; ++i) {
        bytes_[linear] = value;
        noteWrite(linear);
        linear = (linear + 1) % size;
    }
}

TextDamage& RealModeMemory::damage(std::uint16_t videoSegment) {
    // Every segment other than the mono one selects the colour screen.
    return videoSegment == monoTextSegment ? monoDamage_ : colourDamage_;
}

}  // namespace platform
