#pragma once
// The values a new song starts from.

#include <cstdint>

inline constexpr uint16_t kDefaultPpq = 192; // clocks per quarter note
inline constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter: 120 beats per minute
