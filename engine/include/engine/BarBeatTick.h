#pragma once
// A song position as bar (from 1), beat (from 1) and clock within the beat (from 0). Holds no
// pointers, so it keeps the original's packed 5-byte layout.

#include <cstdint>

#pragma pack(push, 1)
struct BarBeatTick {
    uint16_t bar = 1;
    uint8_t beat = 1;
    uint16_t clock = 0;

    friend bool operator==(const BarBeatTick&, const BarBeatTick&) = default;
};
#pragma pack(pop)

static_assert(sizeof(BarBeatTick) == 5);
