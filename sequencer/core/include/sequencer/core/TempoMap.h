#pragma once
// The song's tempo changes with the real time at which each begins, so that any clock turns into
// microseconds and back. Cursors registered with the map are re-seated whenever its entries move or
// change, so the engine's cursor of a running transport stays valid.
//
// Window code changes the map; the engine reads the entries through its registered cursor at
// interrupt time, so the entry array lives in one locked global block.

#include "engine/EngineHeapObject.h"
#include "engine/Event.h"
#include "engine/SongDefaults.h"
#include "engine/TempoCursor.h"

#include <cstdint>

class EventList;
class KeyList;
class MeterList;
class Song;
class TempoValue;

class TempoMap : public EngineHeapObject {
public:
    // The map of a new song: 500000 from clock 0 and the end entry. Null when memory is short.
    [[nodiscard]] static TempoMap* CreateDefault();
    // The default map with every tempo event of the list applied; the list is walked under a shared
    // lock. Null when memory is short; a tempo the map cannot take is left out.
    [[nodiscard]] static TempoMap* CreateFromList(EventList& list, Song& song);
    ~TempoMap();
    TempoMap(const TempoMap&) = delete;
    TempoMap& operator=(const TempoMap&) = delete;

    // Sets the tempo that starts at the clock, replacing an entry there or inserting one, recomputes the
    // real times and re-seats the cursors; a running transport at or after the clock takes the tempo.
    // False, with the map and the transport untouched and no notice, when the array cannot grow (memory
    // short or kMaxTempoEntries reached) or for a tempo of 0, which no clock can play.
    bool SetTempo(uint32_t atClock, uint32_t tempo, bool notify, Song& song);
    // Removes the entry at the clock (never entry 0 or the end entry); the times, the transport's tempo
    // and, with notify, a CHG_TEMPO notice from the clock follow. False when no entry lies there.
    bool DeleteEntry(uint32_t atClock, bool notify, Song& song);
    // Moves the entries inside [fromClock, toClock) by a signed number of clocks; one moved onto
    // another entry's clock replaces it, one moved onto clock 0 gives entry 0 its tempo, and one moved
    // below clock 0 is dropped. Times, the transport's tempo and, with notify, a CHG_TEMPO notice follow.
    void ShiftRange(uint32_t fromClock, uint32_t toClock, int32_t clocks, bool notify, Song& song);
    // Recomputes the real times from an entry on, then re-seats every registered cursor.
    void RecomputeTimes(uint16_t fromIndex, const Song& song);

    // Registers the cursor (not when every slot is taken) and returns entry 0, on which the caller sets
    // it before seeking it.
    TempoEntry* AddCursor(TempoCursor* cursor);
    void RemoveCursor(TempoCursor* cursor);
    // A table of n slots with the registered cursors packed to its front. False, the table kept, when
    // memory is short or n cannot hold them.
    bool SetCursorSlots(uint16_t slots);
    void ReseekCursors(const Song& song);

    // The conductor list for saving: one tempo event per entry (the stored tempo, or with applyOffset
    // the tempo after the offset), then the meter and key events, all under the destination's write
    // lock. 0, or the engine's result code.
    [[nodiscard]] int16_t WriteToList(
        EventList& destination, MeterList* meters, KeyList* keys, bool applyOffset, const Song& song) const;

    TempoEntry* entries = nullptr; // in a locked moveable global block, sorted by clock
    uint16_t capacity = 0;
    uint16_t count = 0; // the end entry included
    uint16_t cursorSlots = 0;
    TempoCursor** cursors = nullptr; // null = free slot

private:
    TempoMap() = default;
    [[nodiscard]] bool Grow();
    // The stored tempo of the entry that governs the clock.
    [[nodiscard]] uint32_t GoverningTempo(uint32_t clock) const;
    // After the entries from an index on changed: the times; a transport at or after the clock plays
    // the tempo; the notice.
    void AfterChange(uint16_t fromIndex, uint32_t fromClock, uint32_t tempo, bool notify, Song& song);
};

// The tempo of a tempo event: a little-endian 32-bit value over data1, data2, data3 and the low byte
// of the extra field.
[[nodiscard]] uint32_t TempoOfEvent(const Event& event);
void SetEventTempo(Event& event, uint32_t tempo);

// The tempo after the song's tempo offset (the tempo itself when the song has no offset object).
[[nodiscard]] uint32_t ConvertTempo(const Song& song, uint32_t tempo);
