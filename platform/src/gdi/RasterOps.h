#pragma once
// The binary (pen) and ternary (blit) raster operations, applied bit by bit to 24-bit colours. A
// ternary operation's index has bit (P << 2 | S << 1 | D) set where the result bit is 1; a binary
// code minus one has bit (P << 1 | D) set likewise.

#include <cstdint>

namespace platform::gdi {

constexpr uint32_t kColorBits = 0x00FFFFFF;

[[nodiscard]] constexpr uint32_t Rop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t result = 0;
    for (unsigned minterm = 0; minterm < 8; ++minterm) {
        if (((index >> minterm) & 1) == 0)
            continue;
        const uint32_t pp = (minterm & 4) ? p : ~p;
        const uint32_t ss = (minterm & 2) ? s : ~s;
        const uint32_t dd = (minterm & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    return result & kColorBits;
}

[[nodiscard]] constexpr uint32_t Rop2(int code, uint32_t p, uint32_t d)
{
    const unsigned table = static_cast<unsigned>(code - 1) & 0xF;
    uint32_t result = 0;
    for (unsigned minterm = 0; minterm < 4; ++minterm) {
        if (((table >> minterm) & 1) == 0)
            continue;
        result |= ((minterm & 2) ? p : ~p) & ((minterm & 1) ? d : ~d);
    }
    return result & kColorBits;
}

// The operation index of a ternary raster operation code.
[[nodiscard]] constexpr uint8_t RopIndex(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }

// Whether an operation reads the source or the pattern at all.
[[nodiscard]] constexpr bool RopUsesSource(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
[[nodiscard]] constexpr bool RopUsesPattern(uint8_t index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }

} // namespace platform::gdi
