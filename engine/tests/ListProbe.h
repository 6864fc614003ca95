#pragma once
// Looking into an event list the way only a test needs to: its events in order with their times, its
// block structure checked against every invariant of the store, and a cursor put on the n-th event.
// The sequencer core's tests look into the lists they edit with it too.

#include "engine/EventCursor.h"

#include <gtest/gtest.h>
#include <vector>

struct ProbedEvent {
    uint32_t time;
    uint32_t id; // data1, data2, data3 and the low byte of extra, as the tests number their events
};

// An event that carries `id`, at `time`.
TimedEvent NumberedEvent(uint32_t id, uint32_t time);
[[nodiscard]] uint32_t IdOf(const Event& event);

// Every real event of the list, in list order.
[[nodiscard]] std::vector<ProbedEvent> ReadList(const EventList& list);
[[nodiscard]] size_t BlockCount(const EventList& list);

// The block chain's links, the end markers and their offsets, at most 63 events a block within the
// shared block span, and times that never decrease.
[[nodiscard]] ::testing::AssertionResult ListIsSound(const EventList& list);

// Puts an attached cursor on the list's index-th real event.
void PlaceOnEvent(EventCursor& cursor, size_t index);
// Moves a cursor that stands on an end marker on to the next real event, when there is one.
void SkipEndMarkers(EventCursor& cursor);
