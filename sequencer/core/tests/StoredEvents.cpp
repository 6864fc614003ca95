/*
 * Walks a list with a locked cursor and copies each event into a plain value, which the tests then
 * compare and print.
 */
#include "StoredEvents.h"

#include "sequencer/core/SequencerList.h"

#include "engine/EngineImports.h"

std::ostream& operator<<(std::ostream& stream, const StoredEvent& event)
{
    // The bytes go through int because a uint8_t would print as a character, and std::dec undoes
    // the sticky std::hex.
    return stream << "{clock " << event.clock << ", status 0x" << std::hex << int { event.status } << std::dec << ", "
                  << int { event.data1 } << ", " << int { event.data2 } << ", " << int { event.data3 } << ", extra "
                  << event.extra << "}";
}

std::vector<StoredEvent> EventsOf(EventList* list)
{
    std::vector<StoredEvent> events;
    EventCursor cursor;
    if (!list || EngCursorAttach(&cursor, list, kLockShared) != 0)
        return events;
    SeekFirst(cursor);
    for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        const Event& event = *cursor.current;
        events.push_back({ CursorClock(cursor), event.status, event.data1, event.data2, event.data3, event.extra });
    }
    DetachCursor(cursor, 0);
    return events;
}
