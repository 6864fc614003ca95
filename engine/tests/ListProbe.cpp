/*
 * Numbers test events, reads them back out of a list's blocks and checks the block chain itself.
 * NumberedEvent spreads an id over the data bytes, IdOf puts it together again, and ReadList pairs
 * it with the block's base plus the event's offset. The walks rely on the last used slot of a
 * block being its end marker, which ListIsSound verifies.
 */
#include "ListProbe.h"

#include "engine/EngineImports.h"

TimedEvent NumberedEvent(uint32_t id, uint32_t time)
{
    TimedEvent event;
    event.status = 0x90;
    event.data1 = static_cast<uint8_t>(id);
    event.data2 = static_cast<uint8_t>(id >> 8);
    event.data3 = static_cast<uint8_t>(id >> 16);
    // Id 0x12345678 gives data1 0x78, data2 0x56, data3 0x34 and extra 0x4212; IdOf masks the 0x42
    // off again.
    event.extra = static_cast<uint16_t>((id >> 24) | 0x4200); // the high byte shows it is copied whole
    event.time = time;
    return event;
}

uint32_t IdOf(const Event& event)
{
    return event.data1 | (event.data2 << 8) | (event.data3 << 16) | ((event.extra & 0xFFu) << 24);
}

std::vector<ProbedEvent> ReadList(const EventList& list)
{
    std::vector<ProbedEvent> events;
    for (const EventBlock* block = list.first; block; block = block->next) {
        for (uint16_t i = 0; i + 1 < block->count; ++i)
            events.push_back({ block->base + block->events[i].offset, IdOf(block->events[i]) });
    }
    return events;
}

size_t BlockCount(const EventList& list)
{
    size_t blocks = 0;
    for (const EventBlock* block = list.first; block; block = block->next)
        ++blocks;
    return blocks;
}

::testing::AssertionResult ListIsSound(const EventList& list)
{
    if (!list.first)
        return ::testing::AssertionFailure() << "the list has no block";
    if (list.first->prev)
        return ::testing::AssertionFailure() << "the first block has a predecessor";
    uint32_t lastTime = 0;
    size_t index = 0;
    for (const EventBlock* block = list.first; block; block = block->next, ++index) {
        auto fail = [&] { return ::testing::AssertionFailure() << "block " << index << ": "; };
        if (block->next && block->next->prev != block)
            return fail() << "its successor does not link back";
        // Checked before the marker is fetched, since a count of 0 would index in front of the
        // array.
        if (block->capacity != kBlockSlots || block->count < 1 || block->count > kBlockSlots)
            return fail() << "count " << block->count << " of capacity " << block->capacity;
        const Event& marker = block->events[block->count - 1];
        if (marker.status != EK_END)
            return fail() << "the last used slot is not an end marker";
        // A block without events must carry marker offset 0; otherwise the marker repeats the last
        // event's offset.
        const uint16_t lastOffset = block->count > 1 ? block->events[block->count - 2].offset : 0;
        if (marker.offset != lastOffset)
            return fail() << "end marker offset " << marker.offset << ", last event's " << lastOffset;
        if (marker.offset > EngShared().engMaxBlockSpan)
            return fail() << "span " << marker.offset;
        if (block->count == 1 && block != list.first)
            return fail() << "an empty block that is not the list's first";
        for (uint16_t i = 0; i + 1 < block->count; ++i) {
            const uint32_t time = block->base + block->events[i].offset;
            if (block->events[i].status == EK_END)
                return fail() << "end marker in slot " << i;
            // Equal times pass, and lastTime carries over from block to block, so the order is
            // checked across block borders too.
            if (time < lastTime)
                return fail() << "time " << time << " after " << lastTime;
            lastTime = time;
        }
    }
    return ::testing::AssertionSuccess();
}

void SkipEndMarkers(EventCursor& cursor)
{
    // A loop, so that a run of blocks holding just a marker is crossed in one call; on the last
    // block's marker the cursor stays put.
    while (cursor.current->status == EK_END && cursor.block->next) {
        cursor.block = cursor.block->next;
        cursor.current = cursor.block->events;
    }
}

void PlaceOnEvent(EventCursor& cursor, size_t index)
{
    for (EventBlock* block = cursor.list->first; block; block = block->next) {
        const size_t events = block->count - 1u;
        if (index < events) {
            cursor.block = block;
            cursor.current = block->events + index;
            return;
        }
        // With blocks of 3 and 5 events and index 4, 4 - 3 leaves 1, the second event of the
        // second block.
        index -= events;
    }
    ADD_FAILURE() << "the list has too few events";
}
