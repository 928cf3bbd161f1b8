#pragma once
// The PC's one megabyte of real-mode memory. Writes into either text screen are
// noted as damage for the terminal renderer. The bytes lie page-aligned in one
// block, so that the processor works on them in place.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/emulated/pc/far_address.h"
#include "platform/emulated/pc/text_video.h"

namespace platform {

class RealModeMemory {
  public:
    static constexpr std::uint32_t size = 0x100000;

    RealModeMemory();

    std::uint8_t readByte(FarAddress at) const { return bytes_[linearAddress(at)]; }
    void writeByte(FarAddress at, std::uint8_t value);
    // Words are little-endian; the second byte wraps within the segment.
    std::uint16_t readWord(FarAddress at) const;
    void writeWord(FarAddress at, std::uint16_t value);
    // A far pointer in memory: offset word, then segment word.
    FarAddress readFarPointer(FarAddress at) const;
    void writeFarPointer(FarAddress at, FarAddress value);

    void read(FarAddress from, std::span<std::uint8_t> out) const;
    void write(FarAddress to, std::span<const std::uint8_t> data);
    void fill(FarAddress to, std::uint32_t count, std::uint8_t value);

    // The damage of the text screen at B800h or B000h.
    TextDamage& damage(std::uint16_t videoSegment);
    // Both screens may have changed behind the memory's back (the processor
    // wrote into them): the renderer compares all their cells at its next look.
    void damageBothScreens();

    // The bytes themselves, for the processor (`size` of them, 4 KiB aligned).
    std::uint8_t* data() { return bytes_.get(); }

  private:
    void noteWrite(std::uint32_t linear);

    struct Release {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<std::uint8_t[], Release> bytes_;
    TextDamage colourDamage_;
    TextDamage monoDamage_;
};

inline FarAddress advance(FarAddress at, std::uint32_t bytes) {
    return FarAddress{at.segment, static_cast<std::uint16_t>(at.offset + bytes)};
}

}  // namespace platform
