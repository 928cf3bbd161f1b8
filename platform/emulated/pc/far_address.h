#pragma once
// A real-mode address, segment:offset, as the PC's processor forms it.

#include <cstdint>

namespace platform {

struct FarAddress {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FarAddress&, const FarAddress&) = default;
};

// The 20-bit physical address; like an 8086, addresses past 1 MiB wrap to 0.
constexpr std::uint32_t linearAddress(FarAddress address) {
    return ((std::uint32_t{address.segment} << 4) + address.offset) & 0xFFFFFu;
}

}  // namespace platform
