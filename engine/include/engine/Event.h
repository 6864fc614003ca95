#pragma once
// The engine's stored event and its timed form, with the kinds and result codes of the event store.

#include <cstddef>
#include <cstdint>

// Internal kinds in the status byte of the sequencer's own lists; only EK_END means anything to the
// store, as the end marker of every block.
constexpr uint8_t EK_TEMPO = 1;
constexpr uint8_t EK_METER = 2;
constexpr uint8_t EK_KEY = 3;
constexpr uint8_t EK_END = 6;

// Results of the store's operations: 0 is success.
constexpr int16_t ENG_NO_BLOCK = -102;
constexpr int16_t ENG_LOCKED = -105;
constexpr int16_t ENG_NO_EVENT = -106;

#pragma pack(push, 1)

// One stored event. Its time is the holding block's base plus `offset`, in clocks.
struct Event {
    uint8_t data1 = 0; // note, controller, program; a meter's numerator
    uint8_t data2 = 0; // velocity, controller value; a meter's denominator as a power of two
    uint8_t data3 = 0; // a note's release velocity; a meter's clicks per bar
    uint16_t extra = 0; // a note's duration in clocks (0 = still open); a meter's bar number
    uint8_t status = 0; // MIDI status 0x80-0xFF, or an EK_ kind
    uint16_t offset = 0;
};

// An event with its absolute time, as the inserts take it. The first six bytes are those of Event.
struct TimedEvent {
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t data3 = 0;
    uint16_t extra = 0;
    uint8_t status = 0;
    uint32_t time = 0;
};

#pragma pack(pop)

static_assert(sizeof(Event) == 8);
static_assert(offsetof(Event, data1) == 0 && offsetof(Event, data2) == 1 && offsetof(Event, data3) == 2);
static_assert(offsetof(Event, extra) == 3 && offsetof(Event, status) == 5 && offsetof(Event, offset) == 6);
static_assert(sizeof(TimedEvent) == 10);
static_assert(offsetof(TimedEvent, extra) == 3 && offsetof(TimedEvent, status) == 5);
static_assert(offsetof(TimedEvent, time) == 6);

// The stored form of a timed event, before the store gives it its offset.
inline Event ToEvent(const TimedEvent& timed)
{
    return Event { timed.data1, timed.data2, timed.data3, timed.extra, timed.status, 0 };
}

// A note's duration from its start clock to its end clock. A note that outlasts what the field
// holds keeps the longest duration it can, instead of wrapping round into a short or an open one.
inline uint16_t NoteDuration(uint32_t start, uint32_t end)
{
    constexpr uint32_t kLongest = 0xFFFF;
    const uint32_t clocks = end - start;
    return static_cast<uint16_t>(clocks < kLongest ? clocks : kLongest);
}

inline TimedEvent ToTimedEvent(const Event& event, uint32_t time)
{
    return TimedEvent { event.data1, event.data2, event.data3, event.extra, event.status, time };
}
