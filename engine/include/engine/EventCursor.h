#pragma once
// A position in an event list: the slot, the block that holds it and the list. A cursor on a block's
// end marker stands after that block's last event, before the next block's first one.

#include "engine/EventList.h"

class EventCursor {
public:
    virtual ~EventCursor() = default;

    Event* current = nullptr;
    EventBlock* block = nullptr;
    EventList* list = nullptr; // null while detached
};
