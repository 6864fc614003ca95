#pragma once
// The events of a list as the tests compare them: each with its clock and its six stored bytes.

#include "engine/EventList.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct StoredEvent {
    uint32_t clock;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    uint8_t data3;
    uint16_t extra;
    bool operator==(const StoredEvent&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const StoredEvent& event);

// Every real event of the list in order, read under a shared lock; none for a null list or one
// locked for writing.
[[nodiscard]] std::vector<StoredEvent> EventsOf(EventList* list);
