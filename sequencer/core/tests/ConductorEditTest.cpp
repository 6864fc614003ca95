// Deleting and shifting tempo entries, deleting meters and shifting their bars, re-clocking the key
// list, and the 16-bit a x b / c.

#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"

#include "engine/Arithmetic32.h"
#include "engine/MeterCursor.h"

#include <ostream>
#include <utility>

namespace {

using ConductorEditTest = CoreTest;
using Clocked = std::pair<uint32_t, uint32_t>; // clock and tempo, or clock and bar

std::vector<Clocked> TempoEntries(const TempoMap& map)
{
    std::vector<Clocked> entries;
    // The last entry is the end entry at kEndClock, so it is left out; adding to i rather than
    // subtracting from count also copes with an empty map.
    for (uint16_t i = 0; i + 1 < map.count; ++i)
        entries.emplace_back(map.entries[i].clock, map.entries[i].tempo);
    return entries;
}

std::vector<Clocked> MeterBars(Song& song)
{
    std::vector<Clocked> bars;
    for (const StoredEvent& event : EventsOf(song.meterList))
        bars.emplace_back(event.clock, event.extra);
    return bars;
}

TEST_F(ConductorEditTest, DeletingATempoEntryRetimesAndTellsFromItsClock)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(192, 400000, false, song));
    ASSERT_TRUE(song.tempoMap->SetTempo(384, 300000, false, song));
    // Clock 400 lies under the entry at 384; once that is gone, the entry at 192 governs and the
    // transport's tempo must fall back to 400000.
    song.transport.clock = 400;
    EXPECT_FALSE(song.tempoMap->DeleteEntry(0, true, song)) << "entry 0 stays";
    EXPECT_FALSE(song.tempoMap->DeleteEntry(100, true, song));
    EXPECT_TRUE(TakeNotices().empty());
    ASSERT_TRUE(song.tempoMap->DeleteEntry(384, true, song));
    EXPECT_EQ(TempoEntries(*song.tempoMap), (std::vector<Clocked> { { 0, 500000 }, { 192, 400000 } }));
    EXPECT_EQ(song.transport.tempo, 400000u) << "the transport plays the tempo that now governs it";
    // The calls that set the tempos pass notify as false, so the deletion's notice stands alone,
    // with track -1 and the deleted entry's clock.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_TEMPO, 384 } }));
}

struct TempoShiftCase {
    const char* name;
    uint32_t from;
    uint32_t to;
    int32_t clocks;
    std::vector<Clocked> expected;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails.
void PrintTo(const TempoShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

// CoreTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second fixture base.
class TempoShiftTest : public CoreTest, public ::testing::WithParamInterface<TempoShiftCase> { };

TEST_P(TempoShiftTest, EntriesInTheRangeMove)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(100, 400000, false, song));
    ASSERT_TRUE(song.tempoMap->SetTempo(200, 300000, false, song));
    song.tempoMap->ShiftRange(GetParam().from, GetParam().to, GetParam().clocks, false, song);
    EXPECT_EQ(TempoEntries(*song.tempoMap), GetParam().expected);
    // The end entry must stay last and unmoved whatever the shift.
    EXPECT_EQ(song.tempoMap->entries[song.tempoMap->count - 1].clock, kEndClock);
}

// The map starts with entries at 0, 100 and 200. A move to 100 + 100 = 200 drops the entry that
// was there, -100 brings 100 to 0 and 200 to 100, and -101 would take 100 to -1, so it goes. Entry
// 0 keeps its clock even when the range starts at 0.
INSTANTIATE_TEST_SUITE_P(Shifts, TempoShiftTest,
    ::testing::Values(TempoShiftCase { "forward", 100, 150, 20, { { 0, 500000 }, { 120, 400000 }, { 200, 300000 } } },
        TempoShiftCase { "onto another entry replaces it", 100, 150, 100, { { 0, 500000 }, { 200, 400000 } } },
        TempoShiftCase { "past a later entry", 0, 150, 300, { { 0, 500000 }, { 200, 300000 }, { 400, 400000 } } },
        TempoShiftCase { "onto clock 0 gives entry 0 its tempo", 100, 300, -100, { { 0, 400000 }, { 100, 300000 } } },
        TempoShiftCase { "below clock 0 is dropped", 100, 150, -101, { { 0, 500000 }, { 200, 300000 } } }));

TEST_F(ConductorEditTest, DeletingAMeterRenumbersAndSeeksBack)
{
    Song& song = TheSong();
    MeterCursor cursor;
    // A 4/4 bar takes 768 clocks and a 3/4 bar 576, so the added meters start at bar 2, clock 768,
    // and bar 4, clock 1920.
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768, 3, 2, 3, false), 0);
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768 + 2 * 576, 2, 2, 2, false), 0);
    DetachCursor(cursor, 0);
    ASSERT_EQ(cursor.Attach(*song.meterList, kLockExclusive), 0);
    EXPECT_EQ(MeterList::DeleteMeter(song, cursor, false), kMeterRefused) << "the first meter stays";
    DetachCursor(cursor, 0);
    ASSERT_EQ(cursor.Attach(*song.meterList, kLockExclusive), 0);
    cursor.Seek(768);
    ASSERT_EQ(MeterList::DeleteMeter(song, cursor, true), 0);
    EXPECT_EQ(cursor.meter.clock, 0u) << "sought back to the clock, which 4/4 now governs";
    DetachCursor(cursor, 0);
    // Without the 3/4 meter, bars 1 to 3 are all 4/4, so bar 4 moves from clock 1920 to 3 * 768 =
    // 2304.
    EXPECT_EQ(MeterBars(song), (std::vector<Clocked> { { 0, 1 }, { 768 * 3, 4 } })) << "bar 4 keeps its number";
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_METER, 0 } }));
}

struct BarShiftCase {
    const char* name;
    uint32_t from;
    uint32_t to;
    int16_t bars;
    int16_t result;
    std::vector<Clocked> expected;
};

void PrintTo(const BarShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

class BarShiftTest : public CoreTest, public ::testing::WithParamInterface<BarShiftCase> { };

TEST_P(BarShiftTest, BarsInTheRangeChangeAndClocksFollow)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768, 3, 2, 3, false), 0); // bar 2
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768 + 2 * 576, 2, 2, 2, false), 0); // bar 4
    EXPECT_EQ(
        MeterList::ShiftBars(song, cursor, GetParam().from, GetParam().to, GetParam().bars, false), GetParam().result);
    DetachCursor(cursor, 0);
    EXPECT_EQ(MeterBars(song), GetParam().expected);
}

// Meters start on bars 1, 2 and 4. Shifting the last two by 2 gives bars 4 and 6, at 3 * 768 =
// 2304 and 2304 + 2 * 576 = 3456. In both refusals the bar is taken: 2 - 1 lands on bar 1 and 2 +
// 2 on bar 4, and the list stays as it was.
INSTANTIATE_TEST_SUITE_P(Shifts, BarShiftTest,
    ::testing::Values(
        BarShiftCase { "later", 768, 0xFFFFFFFF, 2, 0, { { 0, 1 }, { 768 * 3, 4 }, { 768 * 3 + 576 * 2, 6 } } },
        BarShiftCase { "the last only", 1000, 0xFFFFFFFF, 1, 0, { { 0, 1 }, { 768, 2 }, { 768 + 576 * 3, 5 } } },
        BarShiftCase { "the first bar never moves", 0, 1, 5, 0, { { 0, 1 }, { 768, 2 }, { 768 + 576 * 2, 4 } } },
        BarShiftCase {
            "below 1 is refused", 768, 1000, -1, kMeterRefused, { { 0, 1 }, { 768, 2 }, { 768 + 576 * 2, 4 } } },
        BarShiftCase {
            "out of order is refused", 768, 1000, 2, kMeterRefused, { { 0, 1 }, { 768, 2 }, { 768 + 576 * 2, 4 } } }));

TEST_F(ConductorEditTest, KeyEventsMoveToTheStartOfTheirBars)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768, 3, 2, 3, false), 0);
    DetachCursor(cursor, 0);
    EventCursor keys;
    ASSERT_EQ(EngCursorAttach(&keys, song.keyList, kLockExclusive), 0);
    const TimedEvent dMajor { 2, 0, 3, 0, EK_KEY, 5 }; // bar 3, stored at a stray clock
    ASSERT_EQ(EngInsertInOrder(&keys, &dMajor), 0);
    DetachCursor(keys, 0);
    ASSERT_EQ(KeyList::Reclock(song, true), 0);
    // Bar 3 starts after one 4/4 and one 3/4 bar, at 768 + 576 = 1344, so the event stored at
    // clock 5 must move there; the key on bar 1 stays at 0.
    EXPECT_EQ(EventsOf(song.keyList),
        (std::vector<StoredEvent> { { 0, EK_KEY, 0, 0, 1, 0 }, { 768 + 576, EK_KEY, 2, 0, 3, 0 } }));
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_KEY, 0 } }));
}

struct MulDivCase {
    int16_t a;
    int16_t b;
    int16_t c;
    int16_t expected;
};

void PrintTo(const MulDivCase& c, std::ostream* os)
{
    *os << c.a << " x " << c.b << " / " << c.c;
}

class MulDiv16Test : public ::testing::TestWithParam<MulDivCase> { };

TEST_P(MulDiv16Test, TruncatesThe32BitProduct)
{
    EXPECT_EQ(MulDiv16(GetParam().a, GetParam().b, GetParam().c), GetParam().expected);
}

// 10 x 3 / 4 is 7.5 and gives 7, its negative -7, so rounding goes towards zero. 30000 x 30000 / 2
// is 450000000, too large for 16 bits, and gives -1, as does dividing by 0.
INSTANTIATE_TEST_SUITE_P(Cases, MulDiv16Test,
    ::testing::Values(MulDivCase { 1000, 1000, 100, 10000 }, MulDivCase { 10, 3, 4, 7 }, MulDivCase { -10, 3, 4, -7 },
        MulDivCase { 30000, 30000, 30000, 30000 }, MulDivCase { 30000, 30000, 2, -1 }, MulDivCase { 5, 5, 0, -1 }));

} // namespace
