#pragma once
// The 32-bit arithmetic the song model is defined in: signed values wrap as the original's
// registers did (never C++ signed overflow), divisions truncate, and a division by zero, which
// the original would have trapped on, has a defined result instead.
//
// Pure functions: interrupt-time code may call them.

#include <cstdint>

[[nodiscard]] constexpr int32_t WrapAdd32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

[[nodiscard]] constexpr int32_t WrapSub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The low 32 bits of the product.
[[nodiscard]] constexpr int32_t WrapMul32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Truncating signed division; the one quotient that does not fit (INT32_MIN / -1) wraps, and a
// divisor of 0 counts as 1.
[[nodiscard]] constexpr int32_t TruncDiv32(int32_t dividend, int32_t divisor)
{
    const int64_t wide = static_cast<int64_t>(dividend) / (divisor == 0 ? 1 : divisor);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Unsigned 32-bit division with remainder, as the bar and beat arithmetic uses it. A divisor of 0
// gives quotient 0 with the whole dividend as the remainder.
[[nodiscard]] constexpr uint32_t DivModU32(uint32_t dividend, uint32_t divisor, uint32_t& remainder)
{
    if (divisor == 0) {
        remainder = dividend;
        return 0;
    }
    remainder = dividend % divisor;
    return dividend / divisor;
}

// a x b / c in 16 bits, truncated, the product taken in 32 bits; -1 when c is 0 or the quotient does
// not fit 16 bits, as the system's MulDiv answers then.
[[nodiscard]] constexpr int16_t MulDiv16(int16_t a, int16_t b, int16_t c)
{
    if (c == 0)
        return -1;
    const int32_t quotient = (static_cast<int32_t>(a) * b) / c;
    return quotient < INT16_MIN || quotient > INT16_MAX ? int16_t { -1 } : static_cast<int16_t>(quotient);
}
