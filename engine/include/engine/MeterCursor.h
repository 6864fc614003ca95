#pragma once
// A cursor on the meter list that keeps the meter under it at hand: the engine's clock walks the meter
// changes with one while the transport runs, and the position arithmetic finds the meter that governs
// a clock or a bar with short-lived ones. The sequencer core, which keeps the meter list, defines its
// operations.

#include "engine/EventCursor.h"
#include "engine/MeterArithmetic.h"

#include <cstdint>

class MeterList;

class MeterCursor : public EventCursor {
public:
    // Attaches to the list in the lock mode and stands on its first meter. 0, or ENG_LOCKED.
    [[nodiscard]] int16_t Attach(MeterList& list, uint16_t mode);
    // Refreshes the cache from the event under the cursor; on an end marker the last values stay.
    void Reload();
    // Stands on the meter that governs the clock (the last one at or before it).
    void Seek(uint32_t clock);
    // Stands on the meter that governs the bar.
    void SeekBar(uint16_t bar);

    MeterValues meter; // the meter under the cursor
};
