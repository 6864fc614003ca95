#pragma once
// Base of the sequencer's event lists: they live in the engine's heap, get their first block from the
// engine when they are made and give their blocks back to it when they end. Each list class says what
// its Release does after a write.

#include "engine/EngineHeapObject.h"

#include "engine/EventCursor.h"
#include "engine/EventList.h"

class SequencerList : public EventList, public EngineHeapObject {
public:
    // Gives the blocks back to the engine.
    ~SequencerList() override;

    // A new list of the class with its first block; null when memory is short.
    template <class List, class... Args> [[nodiscard]] static List* Create(Args&&... args)
    {
        List* list = new List(static_cast<Args&&>(args)...);
        return static_cast<List*>(Adopt(list));
    }

protected:
    SequencerList() = default;
    // Drops the caller's lock through the engine; tells whether it was a write lock.
    [[nodiscard]] int16_t Unlock(bool& wasWrite);

private:
    // Takes the list's first block from the engine; frees the list and gives null when there is none.
    [[nodiscard]] static SequencerList* Adopt(SequencerList* list);
};

// Cursor helpers shared by the list code. The cursor's list gives up the cursor's lock (its Release
// with notify) and the cursor is detached; 0 when it held none.
int16_t DetachCursor(EventCursor& cursor, uint16_t notify);
// The clock of the slot under the cursor.
[[nodiscard]] uint32_t CursorClock(const EventCursor& cursor);
[[nodiscard]] bool OnEndMarker(const EventCursor& cursor);
// To the next real event: from an end marker into the next block. False, the cursor on the list's last
// end marker, when there is none.
bool StepForward(EventCursor& cursor);
// Puts the cursor on the list's first real event, or on its last end marker when the list is empty.
void SeekFirst(EventCursor& cursor);
// Number of real events, walking every block.
[[nodiscard]] uint32_t CountEvents(const EventList& list);
// Whether the list holds more than one real event; walks only the blocks it needs to.
[[nodiscard]] bool HoldsSeveralEvents(const EventList& list);
