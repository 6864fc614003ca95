#pragma once
// A block of a list's chain: up to 63 events in time order and, in the last used slot, an end marker
// whose offset repeats the last event's (0 when the block is empty). Only the engine makes and frees
// blocks.

#include "engine/Event.h"

constexpr uint16_t kBlockSlots = 64;
// Offsets are 16 bits, so the events of one block lie within this many clocks of its base.
constexpr uint32_t kMaxBlockSpan = 0xFFFF;

struct EventBlock {
    uint32_t base = 0; // clocks; at most the time of the block's first event
    EventBlock* prev = nullptr;
    EventBlock* next = nullptr;
    uint16_t count = 0; // slots in use, the end marker included
    uint16_t capacity = 0; // kBlockSlots, or 0 when the slot array could not be had
    Event* events = nullptr; // kBlockSlots contiguous slots
};
