/*
 * Puts the song's tempo map through insertion, replacement, growth, refusal and conversion from
 * and to event lists. An entry pairs a clock with a tempo in microseconds per quarter and the real
 * time at which it begins, and the array closes with an entry at kEndClock. Registered cursors
 * point straight into that array, so they have to be re-seated when entries shift or the array
 * moves. The transport keeps a tempo of its own, with the tempo offset already applied.
 */
#include "CoreTest.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/WorkList.h"

#include "engine/TempoOffset.h"
#include "platform/AllocationFaults.h"

#include <ostream>

namespace {

using TempoMapTest = CoreTest;

struct EntryView {
    uint32_t clock;
    uint32_t tempo;
    double realTime;
    bool operator==(const EntryView&) const = default;
};

std::vector<EntryView> Entries(const TempoMap& map)
{
    std::vector<EntryView> entries;
    for (uint16_t i = 0; i < map.count; ++i)
        entries.push_back({ map.entries[i].clock, map.entries[i].tempo, map.entries[i].realTime });
    return entries;
}

TEST_F(TempoMapTest, TempoAtClockZeroReplacesTheFirstEntry)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(0, 600000, false, song));
    // A new map holds two entries, clock 0 and kEndClock, so a count of 2 shows that nothing was
    // inserted.
    EXPECT_EQ(song.tempoMap->count, 2);
    EXPECT_EQ(song.tempoMap->entries[0].tempo, 600000u);
    EXPECT_EQ(song.transport.tempo, 600000u);
}

TEST_F(TempoMapTest, InsertedTempoBeginsAtItsRealTime)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(768, 400000, true, song));
    // 768 clocks at 192 to the quarter are 4 quarters, and 4 * 500000 gives 2000000 microseconds.
    // The end entry keeps its own tempo and time.
    EXPECT_EQ(Entries(*song.tempoMap),
        (std::vector<EntryView> {
            { 0, 500000, 0.0 }, { 768, 400000, 2000000.0 }, { kEndClock, 500000, kEndRealTime } }));
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_TEMPO, 768 } }));
    EXPECT_EQ(song.transport.tempo, 500000u); // the transport stands before the change
}

TEST_F(TempoMapTest, TempoOffsetShortensEveryQuarter)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(768, 400000, false, song));
    song.tempoOffset->SetBeatsPerMinute(10);
    song.tempoMap->RecomputeTimes(0, song);
    // 500000 is 120 beats per minute, so the offset takes off 5000000 / 130 = 38461 and leaves
    // 461539; four such quarters make 1846156.
    const uint32_t quarter = 500000 - 500000 * 10 / (120 + 10);
    EXPECT_EQ(quarter, 461539u);
    EXPECT_EQ(song.tempoMap->entries[1].realTime, 4.0 * quarter);
}

TEST_F(TempoMapTest, SixthInsertionGrowsTheArrayOnce)
{
    Song& song = TheSong();
    for (uint32_t i = 1; i <= 6; ++i) {
        ASSERT_TRUE(song.tempoMap->SetTempo(i * 100, 400000 + i, false, song));
        // The map starts with 2 entries, so insertions 1 to 3 fill the 5 places. The fourth makes
        // 6 entries and doubles the capacity to 10, which then holds the final 8.
        EXPECT_EQ(song.tempoMap->capacity, song.tempoMap->count <= 5 ? 5 : 10) << "after insertion " << i;
    }
    EXPECT_EQ(song.tempoMap->count, 8);
    for (uint16_t i = 1; i < song.tempoMap->count; ++i)
        EXPECT_LT(song.tempoMap->entries[i - 1].clock, song.tempoMap->entries[i].clock);
}

TEST_F(TempoMapTest, GrowthThatFailsChangesNothingAndTellsNothing)
{
    Song& song = TheSong();
    TempoMap& map = *song.tempoMap;
    // Three insertions bring the count from 2 to 5, so the next new clock needs a larger array.
    for (uint32_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(map.SetTempo(i * 100, 400000, false, song));
    ASSERT_EQ(map.count, map.capacity);
    const std::vector<EntryView> before = Entries(map);
    // The transport is put past clock 1000, where a successful change would reach its tempo; only
    // then does the unchanged tempo below prove anything.
    song.transport.clock = 5000;
    const uint32_t tempoBefore = song.transport.tempo;
    TakeNotices();

    platform::testing::FailAllocationsFrom(1);
    EXPECT_FALSE(map.SetTempo(1000, 300000, true, song));
    platform::testing::ResetAllocationFaults();

    EXPECT_EQ(Entries(map), before);
    EXPECT_EQ(map.capacity, 5);
    EXPECT_EQ(song.transport.tempo, tempoBefore);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    EXPECT_TRUE(map.SetTempo(1000, 300000, true, song)); // the block is still usable
    EXPECT_EQ(map.capacity, 10);
}

TEST_F(TempoMapTest, MapStopsAtItsLargestBlock)
{
    Song& song = TheSong();
    TempoMap& map = *song.tempoMap;
    uint32_t clock = 1;
    // Clock 0 and the end are already there, so clocks 1 to 4093 bring the count to 4095 and leave
    // clock at 4094, which is new to the map.
    while (map.count < kMaxTempoEntries)
        ASSERT_TRUE(map.SetTempo(clock++, 400000, false, song));
    EXPECT_EQ(map.count, 4095);
    EXPECT_FALSE(map.SetTempo(clock, 400000, false, song));
    EXPECT_EQ(map.count, 4095);
    EXPECT_TRUE(map.SetTempo(1, 300000, false, song)); // replacing still works
}

TEST_F(TempoMapTest, TempoOfZeroIsRefused)
{
    Song& song = TheSong();
    EXPECT_FALSE(song.tempoMap->SetTempo(768, 0, true, song));
    EXPECT_FALSE(song.tempoMap->SetTempo(0, 0, true, song));
    EXPECT_EQ(song.tempoMap->count, 2);
    EXPECT_EQ(song.tempoMap->entries[0].tempo, 500000u);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TempoMapTest, RunningTransportTakesATempoThatStartsBeforeIt)
{
    Song& song = TheSong();
    song.tempoOffset->SetBeatsPerMinute(10);
    song.transport.clock = 768;
    // The entry begins exactly at the transport's clock and so already governs it. The transport
    // receives the tempo with the offset applied, not the 500000 passed in.
    ASSERT_TRUE(song.tempoMap->SetTempo(768, 500000, false, song));
    EXPECT_EQ(song.transport.tempo, 461539u);
}

struct SeekCase {
    uint32_t clock;
    uint16_t entry;
};

void PrintTo(const SeekCase& c, std::ostream* os)
{
    *os << "clock " << c.clock;
}

class TempoCursorSeekTest : public CoreTest, public ::testing::WithParamInterface<SeekCase> { };

TEST_P(TempoCursorSeekTest, StandsOnTheEntryThatGovernsTheClock)
{
    Song& song = TheSong();
    TempoMap& map = *song.tempoMap;
    ASSERT_TRUE(map.SetTempo(768, 400000, false, song));
    TempoCursor cursor;
    // SetEntry takes the place that AddCursor returns. The map keeps the cursor's address, so
    // RemoveCursor has to run before this local goes out of scope.
    cursor.SetEntry(map.AddCursor(&cursor), song);
    EXPECT_EQ(cursor.Seek(GetParam().clock, song), map.entries[GetParam().entry].tempo);
    EXPECT_EQ(cursor.entry, map.entries + GetParam().entry);
    EXPECT_EQ(cursor.clock, map.entries[GetParam().entry].clock);
    // and back again from there
    EXPECT_EQ(cursor.Seek(0, song), 500000u);
    EXPECT_EQ(cursor.entry, map.entries);
    map.RemoveCursor(&cursor);
}

// An entry governs from its own clock up to the one before the next: 767 still belongs to entry 0
// and 768 to entry 1, while kEndClock itself lands on the end entry.
INSTANTIATE_TEST_SUITE_P(Clocks, TempoCursorSeekTest,
    ::testing::Values(SeekCase { 0, 0 }, SeekCase { 767, 0 }, SeekCase { 768, 1 }, SeekCase { kEndClock - 1, 1 },
        SeekCase { kEndClock, 2 }));

TEST_F(TempoMapTest, RegisteredCursorIsReseatedAfterAnEarlierInsert)
{
    Song& song = TheSong();
    TempoMap& map = *song.tempoMap;
    ASSERT_TRUE(map.SetTempo(768, 400000, false, song));
    TempoCursor cursor;
    cursor.SetEntry(map.AddCursor(&cursor), song);
    cursor.Seek(1000, song);
    ASSERT_EQ(cursor.entry, map.entries + 1);
    for (uint32_t clock : { 300u, 400u, 500u }) // the third insert moves the array
        ASSERT_TRUE(map.SetTempo(clock, 300000 + clock, false, song));
    // The entry at 768 was at index 1 and three earlier clocks went in before it, so it is now at
    // 4, in an array that has moved.
    EXPECT_EQ(cursor.entry, map.entries + 4);
    EXPECT_EQ(cursor.entry->clock, 768u);
    EXPECT_EQ(cursor.tempo, 400000u);
    map.RemoveCursor(&cursor);
}

TEST_F(TempoMapTest, CursorTableKeepsItsCursorsWhenResized)
{
    Song& song = TheSong();
    TempoMap& map = *song.tempoMap;
    TempoCursor first;
    TempoCursor second;
    first.SetEntry(map.AddCursor(&first), song);
    second.SetEntry(map.AddCursor(&second), song);
    map.RemoveCursor(&first);
    // With first gone, one cursor remains, and shrinking to one slot has to bring it down to slot
    // 0. Having no slots is refused while it is registered.
    ASSERT_TRUE(map.SetCursorSlots(1));
    EXPECT_EQ(map.cursorSlots, 1);
    EXPECT_EQ(map.cursors[0], &second);
    EXPECT_FALSE(map.SetCursorSlots(0));
    TempoCursor unregistered;
    unregistered.SetEntry(map.AddCursor(&unregistered), song); // no slot: it is simply not re-seated
    EXPECT_EQ(map.cursors[0], &second);
}

TEST_F(TempoMapTest, MapFromATempoListAndBackToAConductorList)
{
    Song& song = TheSong();
    WorkList* tempos = SequencerList::Create<WorkList>();
    ASSERT_NE(tempos, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, tempos, kLockExclusive), 0);
    for (auto [clock, tempo] : { std::pair { 0u, 600000u }, std::pair { 768u, 0x01020304u } }) {
        Event event;
        event.status = EK_TEMPO;
        SetEventTempo(event, tempo);
        const TimedEvent timed = ToTimedEvent(event, clock);
        ASSERT_EQ(EngInsertInOrder(&cursor, &timed), 0);
    }
    DetachCursor(cursor, 0);

    TempoMap* map = TempoMap::CreateFromList(*tempos, song);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->count, 3);
    EXPECT_EQ(map->entries[0].tempo, 600000u);
    EXPECT_EQ(map->entries[1].tempo, 0x01020304u);
    EXPECT_EQ(map->entries[1].realTime, 768.0 * 600000 / 192);
    EXPECT_TRUE(TakeNotices().empty());

    WorkList* conductor = SequencerList::Create<WorkList>();
    ASSERT_NE(conductor, nullptr);
    song.tempoOffset->SetBeatsPerMinute(10);
    ASSERT_EQ(map->WriteToList(*conductor, song.meterList, song.keyList, true, song), 0);
    ASSERT_EQ(EngCursorAttach(&cursor, conductor, kLockShared), 0);
    SeekFirst(cursor);
    std::vector<std::pair<uint32_t, uint8_t>> kinds;
    uint32_t firstTempo = 0;
    for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        if (kinds.empty())
            firstTempo = TempoOfEvent(*cursor.current);
        kinds.emplace_back(CursorClock(cursor), cursor.current->status);
    }
    DetachCursor(cursor, 0);
    EXPECT_EQ(kinds,
        (std::vector<std::pair<uint32_t, uint8_t>> {
            { 0, EK_TEMPO }, { 0, EK_METER }, { 0, EK_KEY }, { 768, EK_TEMPO } }));
    // The list gets the tempo with the offset applied: 600000 is 100 beats per minute, and adding
    // 10 gives 600000 - 6000000 / 110 = 545455.
    EXPECT_EQ(firstTempo, song.tempoOffset->Convert(600000));
    delete map;
    delete tempos;
    delete conductor;
}

TEST(TempoEventTest, TempoSitsInTheFirstFourBytesLittleEndian)
{
    Event event;
    // The tempo's highest byte, 0x11, goes into the low byte of extra; the 0xAB above it has to
    // survive.
    event.extra = 0xAB00;
    SetEventTempo(event, 0x11223344);
    EXPECT_EQ(event.data1, 0x44);
    EXPECT_EQ(event.data2, 0x33);
    EXPECT_EQ(event.data3, 0x22);
    EXPECT_EQ(uint16_t { event.extra }, 0xAB11);
    EXPECT_EQ(TempoOfEvent(event), 0x11223344u);
}

} // namespace
