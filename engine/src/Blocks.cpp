// Event blocks: making, freeing, linking and splitting them.

#include "EngineApi.h"

#include "Slots.h"

#include <algorithm>
#include <memory>
#include <new>

using namespace engine;

// Builds a block in the caller's storage or, given null, on the engine's heap. A returned block
// can still lack its slots, so callers check the capacity as well as the pointer.
extern "C" EventBlock* EngBlockCreate(EventBlock* storage)
{
    void* memory = storage ? storage : EngAlloc(sizeof(EventBlock));
    if (!memory)
        return nullptr;
    auto* block = new (memory) EventBlock {};
    void* slots = EngAlloc(kBlockSlots * sizeof(Event));
    if (!slots)
        return block; // count and capacity 0: useless, whoever finds it destroys it
    block->events = static_cast<Event*>(slots);
    std::uninitialized_value_construct_n(block->events, kBlockSlots);
    // Even an empty block holds an end marker, so its count starts at 1.
    block->events[0] = EndMarker(0);
    block->count = 1;
    block->capacity = kBlockSlots;
    return block;
}

// Unlinks the block from its neighbours before freeing its slots. A list's first pointer is not
// touched, so a caller that destroys the first block must move it.
extern "C" void EngBlockDestroy(EventBlock* block, uint16_t flags)
{
    if (!block)
        return;
    if (block->prev)
        block->prev->next = block->next;
    if (block->next)
        block->next->prev = block->prev;
    EngFree(block->events);
    // Bit 0 says the block itself came from the heap; without it the storage stays and is reset to
    // an empty block.
    if (flags & 1) {
        EngFree(block);
        return;
    }
    *block = EventBlock {};
}

extern "C" void EngLinkBlock(EventList* list, EventBlock* block, EventBlock* ref, uint16_t before)
{
    if (!block || !ref)
        return;
    if (before) {
        block->prev = ref->prev;
        block->next = ref;
        if (ref->prev)
            ref->prev->next = block;
        ref->prev = block;
        // Only an insertion before the first block changes where the list starts.
        if (list && list->first == ref)
            list->first = block;
        return;
    }
    block->prev = ref;
    block->next = ref->next;
    if (ref->next)
        ref->next->prev = block;
    ref->next = block;
}

// Moves the events from splitSlot on into a new block behind this one. With base 1000 and offsets
// 0, 10, 30 and an end marker at 50, a split at slot 2 gives a tail of base 1030 with offsets 0
// and 20, and leaves 0, 10 and an end marker at 10.
extern "C" int16_t EngBlockSplit(EventBlock* block, uint16_t splitSlot)
{
    if (!block || splitSlot >= block->count)
        return ENG_NO_EVENT; // there is no such slot to split at
    EventBlock* tail = EngPoolTake();
    if (!tail)
        return ENG_NO_BLOCK;
    const uint16_t splitOffset = block->events[splitSlot].offset;
    // Must come before the split at slot 0 below changes block->base.
    tail->base = block->base + splitOffset;
    EngLinkBlock(nullptr, tail, block, 0);
    tail->count = static_cast<uint16_t>(block->count - splitSlot);
    std::transform(block->events + splitSlot, block->events + block->count, tail->events, [&](Event event) {
        event.offset = static_cast<uint16_t>(event.offset - splitOffset);
        return event;
    });
    if (splitSlot == 0) {
        // Nothing stays in front of the split, so the emptied block takes its time from its
        // predecessor, or 0 without one.
        block->base = block->prev ? LastTime(*block->prev) : 0;
        block->events[0] = EndMarker(0);
    } else {
        block->events[splitSlot] = EndMarker(block->events[splitSlot - 1].offset);
    }
    block->count = static_cast<uint16_t>(splitSlot + 1);
    return 0;
}
