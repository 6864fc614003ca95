/*
 * Keeps a song's tempo changes in an array sorted by clock, between an entry at clock 0 and an end
 * entry at kEndClock. SetTempo, DeleteEntry and ShiftRange finish in AfterChange, which
 * recalculates real times, reseeks registered cursors, brings the transport up to date and can
 * notify the main window. Entries hold the raw tempo; the song's TempoOffset is applied when
 * times, cursors or the transport tempo are worked out. CreateFromList and WriteToList convert
 * from and to tempo events.
 */
#include "sequencer/core/TempoMap.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/TrackEdits.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"
#include "engine/TempoOffset.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kInitialEntries = 5;
constexpr uint16_t kEntryGrowth = 5;
constexpr uint16_t kInitialCursorSlots = 10;
constexpr UINT kEntryBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL BlockOf(TempoEntry* entries)
{
    // The handle is recovered from the locked pointer, so the map needs to store just the pointer.
    return GlobalHandle(entries);
}

} // namespace

uint32_t ConvertTempo(const Song& song, uint32_t tempo)
{
    return song.tempoOffset ? song.tempoOffset->Convert(tempo) : tempo;
}

uint32_t TempoOfEvent(const Event& event)
{
    // The tempo is spread low byte first: 500000 is 0x07A120, so data1 is 0x20, data2 0xA1, data3
    // 0x07 and the low byte of extra 0.
    return static_cast<uint32_t>(event.data1) | static_cast<uint32_t>(event.data2) << 8
        | static_cast<uint32_t>(event.data3) << 16 | static_cast<uint32_t>(event.extra & 0xFF) << 24;
}

void SetEventTempo(Event& event, uint32_t tempo)
{
    event.data1 = static_cast<uint8_t>(tempo);
    event.data2 = static_cast<uint8_t>(tempo >> 8);
    event.data3 = static_cast<uint8_t>(tempo >> 16);
    // The high byte of extra is not part of the tempo and is kept.
    event.extra = static_cast<uint16_t>((event.extra & 0xFF00) | (tempo >> 24));
}

void TempoCursor::SetEntry(TempoEntry* newEntry, const Song& song)
{
    entry = newEntry;
    clock = entry->clock;
    // The cursor holds the converted tempo, so it goes stale when the offset changes until it is
    // set again.
    tempo = ConvertTempo(song, entry->tempo);
}

uint32_t TempoCursor::Seek(uint32_t toClock, const Song& song)
{
    // Entry 0 lies at clock 0 and the end entry at kEndClock, so both walks end inside the array.
    if (toClock < clock) {
        do
            --entry;
        while (entry->clock > toClock);
    } else if (toClock > clock) {
        // Stops at the last entry not after toClock. With entries at 0, 480 and 960, seeking 700
        // stops at 480, and the cursor's clock becomes 480, not 700.
        while (entry->clock != kEndClock && (entry + 1)->clock <= toClock)
            ++entry;
    }
    SetEntry(entry, song);
    return tempo;
}

TempoMap* TempoMap::CreateDefault()
{
    TempoMap* map = new TempoMap();
    if (!map)
        return nullptr;
    const HGLOBAL block = GlobalAlloc(kEntryBlockFlags, kInitialEntries * sizeof(TempoEntry));
    map->cursors = EngineNewArray<TempoCursor*>(kInitialCursorSlots);
    if (!block || !map->cursors) {
        // The block is not yet in entries, so the destructor would miss it; the cursor table is
        // left to the destructor.
        GlobalFree(block);
        delete map;
        return nullptr;
    }
    map->entries = static_cast<TempoEntry*>(GlobalLock(block));
    map->capacity = kInitialEntries;
    map->count = 2;
    map->cursorSlots = kInitialCursorSlots;
    map->entries[0] = { 0, kDefaultTempo, 0.0 };
    map->entries[1] = { kEndClock, kDefaultTempo, kEndRealTime };
    return map;
}

TempoMap* TempoMap::CreateFromList(EventList& list, Song& song)
{
    TempoMap* map = CreateDefault();
    EventCursor cursor;
    // If the list cannot be locked, the caller gets the default map; null means the map itself
    // could not be created.
    if (!map || EngCursorAttach(&cursor, &list, kLockShared) != 0)
        return map;
    SeekFirst(cursor);
    for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        // Of several tempo events on one clock the last read wins, because SetTempo overwrites an
        // existing entry. No notification is sent while the map is being filled.
        if (cursor.current->status == EK_TEMPO)
            (void)map->SetTempo(CursorClock(cursor), TempoOfEvent(*cursor.current), false, song);
    }
    DetachCursor(cursor, 0);
    return map;
}

TempoMap::~TempoMap()
{
    if (entries) {
        const HGLOBAL block = BlockOf(entries);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    EngineFree(cursors);
}

bool TempoMap::Grow()
{
    // Refuses a step that would carry the capacity past kMaxTempoEntries.
    if (capacity > kMaxTempoEntries - kEntryGrowth)
        return false;
    const uint16_t grown = static_cast<uint16_t>(capacity + kEntryGrowth);
    const HGLOBAL block = BlockOf(entries);
    // The block is unlocked so that it can move. Cursors then point into the old place until
    // ReseekCursors runs, which a successful SetTempo brings about through AfterChange.
    GlobalUnlock(block);
    const HGLOBAL moved = GlobalReAlloc(block, grown * sizeof(TempoEntry), kEntryBlockFlags);
    // A failed reallocation leaves the old block valid, so it is locked again and the map keeps
    // its entries.
    entries = static_cast<TempoEntry*>(GlobalLock(moved ? moved : block));
    if (!moved)
        return false;
    capacity = grown;
    return true;
}

bool TempoMap::SetTempo(uint32_t atClock, uint32_t tempo, bool notify, Song& song)
{
    if (tempo == 0)
        return false;
    uint16_t index = 0;
    // The end entry stops this search, so atClock must not lie beyond kEndClock.
    while (entries[index].clock < atClock)
        ++index;
    if (entries[index].clock == atClock) {
        entries[index].tempo = tempo;
    } else {
        if (count == capacity && !Grow())
            return false;
        // Opens a gap and moves the end entry along: with entries at 0, 480 and the end, inserting
        // at 240 gives index 1 and shifts two entries.
        std::memmove(entries + index + 1, entries + index, (count - index) * sizeof(TempoEntry));
        entries[index] = { atClock, tempo, 0.0 };
        ++count;
    }
    AfterChange(index, atClock, tempo, notify, song);
    return true;
}

bool TempoMap::DeleteEntry(uint32_t atClock, bool notify, Song& song)
{
    // Starting at 1 protects the entry at clock 0, and the index + 1 tests protect the end entry.
    // Both must stay for the searches to work.
    uint16_t index = 1;
    while (index + 1 < count && entries[index].clock < atClock)
        ++index;
    if (index + 1 >= count || entries[index].clock != atClock)
        return false;
    std::memmove(entries + index, entries + index + 1, (count - index - 1) * sizeof(TempoEntry));
    --count;
    // Looked up after the removal, so an earlier entry takes over where the deleted one applied.
    AfterChange(index, atClock, GoverningTempo(song.transport.clock), notify, song);
    return true;
}

void TempoMap::ShiftRange(uint32_t fromClock, uint32_t toClock, int32_t clocks, bool notify, Song& song)
{
    struct Shifted {
        int64_t clock;
        bool moved;
        uint32_t tempo;
    };
    std::vector<Shifted> kept;
    for (uint16_t i = 0; i + 1 < count; ++i) {
        const TempoEntry& entry = entries[i];
        // The range excludes toClock, and entry 0 stays so that the map still starts at clock 0.
        const bool moved = i > 0 && entry.clock >= fromClock && entry.clock < toClock;
        // Worked out in 64 bits so that a shift below 0 shows as negative and is dropped below,
        // not wrapped to a late clock.
        const int64_t clock = moved ? static_cast<int64_t>(entry.clock) + clocks : entry.clock;
        if (clock >= 0 && clock < kEndClock)
            kept.push_back({ clock, moved, entry.tempo });
    }
    // Of the entries that meet on one clock, a moved one wins.
    std::stable_sort(kept.begin(), kept.end(),
        [](const Shifted& a, const Shifted& b) { return a.clock != b.clock ? a.clock < b.clock : a.moved < b.moved; });
    uint16_t written = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        // The sort puts a moved entry after an unmoved one on the same clock, so keeping the last
        // of a run keeps the moved one. An entry at 480 shifted by -480 thus replaces entry 0.
        if (i + 1 < kept.size() && kept[i + 1].clock == kept[i].clock)
            continue;
        entries[written++] = { static_cast<uint32_t>(kept[i].clock), kept[i].tempo, 0.0 };
    }
    // The end entry is still in its old place, since fewer than count entries have been written,
    // and must be copied before count changes.
    entries[written++] = entries[count - 1];
    count = written;
    // The change begins at the earlier of source and target: a range from 960 shifted by -480
    // affects the song from 480.
    const int64_t earliest = std::min<int64_t>(fromClock, static_cast<int64_t>(fromClock) + clocks);
    AfterChange(
        0, static_cast<uint32_t>(std::max<int64_t>(earliest, 0)), GoverningTempo(song.transport.clock), notify, song);
}

uint32_t TempoMap::GoverningTempo(uint32_t clock) const
{
    uint16_t governing = 0;
    // The + 2 keeps the end entry from being chosen, even for a clock at the very end.
    while (governing + 2 < count && entries[governing + 1].clock <= clock)
        ++governing;
    return entries[governing].tempo;
}

void TempoMap::AfterChange(uint16_t fromIndex, uint32_t fromClock, uint32_t tempo, bool notify, Song& song)
{
    // Times and cursors are brought up to date before the notification, so its receiver finds a
    // consistent map.
    RecomputeTimes(fromIndex, song);
    if (song.transport.clock >= fromClock)
        song.transport.tempo = ConvertTempo(song, tempo);
    if (notify) {
        SongChange change = MakeSongChange(-1, CHG_TEMPO);
        change.fromClock = fromClock;
        NotifySongChange(change);
    }
}

void TempoMap::RecomputeTimes(uint16_t fromIndex, const Song& song)
{
    // A resolution of 0 is taken as 1 to keep the division defined.
    const double ppq = song.ppq != 0 ? song.ppq : 1;
    uint32_t previousClock = 0;
    double previousTime = 0.0;
    double previousTempo = 0.0;
    if (fromIndex > 0) {
        // Entries before fromIndex are trusted to hold correct times, so fromIndex must not lie
        // after the first changed entry.
        const TempoEntry& previous = entries[fromIndex - 1];
        previousClock = previous.clock;
        previousTime = previous.realTime;
        previousTempo = ConvertTempo(song, previous.tempo);
    }
    for (uint16_t i = fromIndex; i < count; ++i) {
        TempoEntry& entry = entries[i];
        // The stretch before an entry runs at the previous entry's tempo. From time 0 at tempo
        // 500000 and 480 clocks per beat, an entry at clock 960 gets 960 * 500000 / 480 = 1000000.
        // The first and end entries have fixed times.
        if (entry.clock == 0)
            entry.realTime = 0.0;
        else if (i == count - 1)
            entry.realTime = kEndRealTime;
        else
            entry.realTime = static_cast<double>(entry.clock - previousClock) * previousTempo / ppq + previousTime;
        previousClock = entry.clock;
        previousTime = entry.realTime;
        previousTempo = ConvertTempo(song, entry.tempo);
    }
    ReseekCursors(song);
}

// Registering lets ReseekCursors repair the cursor's entry pointer after an edit; the returned
// entry 0 is its starting position.
TempoEntry* TempoMap::AddCursor(TempoCursor* cursor)
{
    for (uint16_t i = 0; i < cursorSlots; ++i) {
        if (!cursors[i]) {
            cursors[i] = cursor;
            break;
        }
    }
    return entries;
}

void TempoMap::RemoveCursor(TempoCursor* cursor)
{
    for (uint16_t i = 0; i < cursorSlots; ++i) {
        // Leaves a hole that AddCursor can fill again, so the other cursors keep their slots.
        if (cursors[i] == cursor)
            cursors[i] = nullptr;
    }
}

bool TempoMap::SetCursorSlots(uint16_t slots)
{
    TempoCursor** table = EngineNewArray<TempoCursor*>(slots);
    if (!table)
        return false;
    uint16_t packed = 0;
    for (uint16_t i = 0; i < cursorSlots; ++i) {
        if (!cursors[i])
            continue;
        // More cursors than slots: the new table is dropped and the old one stays in use
        // unchanged.
        if (packed == slots) {
            EngineFree(table);
            return false;
        }
        table[packed++] = cursors[i];
    }
    EngineFree(cursors);
    cursors = table;
    cursorSlots = slots;
    return true;
}

void TempoMap::ReseekCursors(const Song& song)
{
    for (uint16_t i = 0; i < cursorSlots; ++i) {
        TempoCursor* cursor = cursors[i];
        if (!cursor)
            continue;
        // Saved first because SetEntry overwrites the clock. The old entry pointer may be stale
        // after an edit, so the search restarts from entry 0.
        const uint32_t heldClock = cursor->clock;
        cursor->SetEntry(entries, song);
        cursor->Seek(heldClock, song);
    }
}

int16_t TempoMap::WriteToList(
    EventList& destination, MeterList* meters, KeyList* keys, bool applyOffset, const Song& song) const
{
    EventCursor out;
    int16_t result = EngCursorAttach(&out, &destination, kLockExclusive);
    if (result != 0)
        return result;
    // The end entry is a mark of the array, not a tempo change, and is not written.
    for (uint16_t i = 0; i + 1 < count && result == 0; ++i) {
        Event event;
        event.status = EK_TEMPO;
        SetEventTempo(event, applyOffset ? ConvertTempo(song, entries[i].tempo) : entries[i].tempo);
        const TimedEvent timed = ToTimedEvent(event, entries[i].clock);
        result = EngInsertInOrder(&out, &timed);
    }
    // Meters and then keys are merged if nothing has failed so far; the first error is returned,
    // and the cursor is detached either way.
    if (result == 0)
        result = MergeList(out, meters, 0);
    if (result == 0)
        result = MergeList(out, keys, 0);
    DetachCursor(out, 0);
    return result;
}
