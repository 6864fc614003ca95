// Copies, cuts, range deletions and moves of event lists, the finders and the edit-filter bits.

#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/core/ListOperations.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/WorkList.h"

#include <memory>
#include <ostream>

namespace {

// Builds a channel 1 note at velocity 100. Tests vary only the clock, the pitch that tells notes
// apart, and the duration where it matters.
TimedEvent Note(uint32_t clock, uint8_t note, uint16_t duration = 10)
{
    return TimedEvent { note, 100, 64, duration, 0x90, clock };
}

class ListOperationsTest : public CoreTest {
protected:
    void TearDown() override
    {
        // The cursor lets go of its exclusive hold before the list is deleted, and the list goes
        // before the base class takes the fixture down.
        DetachCursor(m_cursor, 0);
        delete m_list;
        CoreTest::TearDown();
    }

    // A work list with the events, held by m_cursor for writing.
    void Fill(const std::vector<TimedEvent>& events)
    {
        m_list = SequencerList::Create<WorkList>();
        ASSERT_NE(m_list, nullptr);
        ASSERT_EQ(EngCursorAttach(&m_cursor, m_list, kLockExclusive), 0);
        for (const TimedEvent& event : events)
            ASSERT_EQ(EngInsertInOrder(&m_cursor, &event), 0);
    }

    // Reads the clocks of the list in stored order. The cursor's exclusive lock is dropped for the
    // reading and taken again afterwards, so a position the cursor had is gone once this returns.
    std::vector<uint32_t> Clocks()
    {
        DetachCursor(m_cursor, 0);
        std::vector<uint32_t> clocks;
        for (const StoredEvent& event : EventsOf(m_list))
            clocks.push_back(event.clock);
        // EXPECT rather than ASSERT, because a function that returns a value cannot hold a fatal
        // assertion.
        EXPECT_EQ(EngCursorAttach(&m_cursor, m_list, kLockExclusive), 0);
        return clocks;
    }

    WorkList* m_list = nullptr;
    EventCursor m_cursor;
};

TEST_F(ListOperationsTest, ATrackListCopyHoldsEveryEventAndTheCachedEnd)
{
    auto* source = SequencerList::Create<TrackEventList>();
    ASSERT_NE(source, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, source, kLockExclusive), 0);
    // The notes run from 0 to 99000, wider than one block spans, so the copy has to carry events
    // from more than one block.
    for (uint32_t i = 0; i < 100; ++i) {
        const TimedEvent note = Note(i * 1000, static_cast<uint8_t>(i));
        ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
    }
    DetachCursor(cursor, 0);
    // Deliberately not the end of these events, whose last clock is 99000: the copy must take the
    // field as it stands and not work it out anew.
    source->cachedEnd = 1234;
    TrackEventList* copy = CopyEventList(SequencerList::Create<TrackEventList>(), *source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(EventsOf(copy), EventsOf(source));
    EXPECT_EQ(copy->cachedEnd, 1234u);
    delete copy;
    delete source;
}

// One cut from clock from up to but not including to, with the clocks that stay in the list and
// those that land in the scratch list.
struct RangeCase {
    const char* name;
    uint32_t from;
    uint32_t to;
    std::vector<uint32_t> left;
    std::vector<uint32_t> cut;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RangeTest : public ListOperationsTest, public ::testing::WithParamInterface<RangeCase> { };

TEST_P(RangeTest, CutTakesTheRangeOutIntoAScratchList)
{
    Fill({ Note(0, 1), Note(10, 2), Note(10, 3), Note(20, 4), Note(30, 5) });
    // The caller owns the scratch list, also when nothing was cut: the result is then an empty
    // list and not null.
    std::unique_ptr<EventList> cut(CutRange(m_cursor, GetParam().from, GetParam().to));
    ASSERT_NE(cut, nullptr);
    std::vector<uint32_t> cutClocks;
    for (const StoredEvent& event : EventsOf(cut.get()))
        cutClocks.push_back(event.clock);
    EXPECT_EQ(cutClocks, GetParam().cut);
    EXPECT_EQ(Clocks(), GetParam().left);
}

// The end is exclusive: cutting 10 to 30 takes both events at 10 and the one at 20 but leaves 30,
// and cutting 11 to 20 takes nothing although an event sits at 20.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeTest,
    ::testing::Values(RangeCase { "middle", 10, 30, { 0, 30 }, { 10, 10, 20 } },
        RangeCase { "all", 0, 100, {}, { 0, 10, 10, 20, 30 } }, RangeCase { "none", 11, 20, { 0, 10, 10, 20, 30 }, {} },
        RangeCase { "past the end", 40, 50, { 0, 10, 10, 20, 30 }, {} }));

// A signed move of every event at or after from, with the clocks expected afterwards.
struct ShiftCase {
    const char* name;
    uint32_t from;
    int32_t clocks;
    std::vector<uint32_t> expected;
};

void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShiftTest : public ListOperationsTest, public ::testing::WithParamInterface<ShiftCase> { };

TEST_P(ShiftTest, EventsFromTheClockMove)
{
    Fill({ Note(0, 1), Note(100, 2), Note(200, 3) });
    ASSERT_EQ(ShiftEvents(m_cursor, GetParam().from, GetParam().clocks), 0);
    EXPECT_EQ(Clocks(), GetParam().expected);
}

// Each event is clamped at zero by itself: moving by -150 from clock 100 puts 100 at 0 rather than
// -50, while 200 still lands at 50. The event at 0 lies before from and stays in every case.
INSTANTIATE_TEST_SUITE_P(Shifts, ShiftTest,
    ::testing::Values(ShiftCase { "forward", 100, 50, { 0, 150, 250 } },
        ShiftCase { "backward", 100, -50, { 0, 50, 150 } },
        ShiftCase { "backward past zero lands on it", 100, -150, { 0, 0, 50 } },
        ShiftCase { "far past a block's span", 200, 200000, { 0, 100, 200200 } }));

// A note covers its start up to but not including start plus duration, and a hit leaves the cursor
// on that note. Pitch 60 at 0 lasts through 99, pitch 60 at 120 through 124, and pitch 62 at 50
// through 59, so clock 70 finds nothing.
TEST_F(ListOperationsTest, TheCoveringNoteIsFoundByPitchAndDuration)
{
    Fill({ Note(0, 60, 100), Note(50, 62, 10), Note(120, 60, 5) });
    ASSERT_TRUE(FindCoveringNote(m_cursor, 60, 99));
    EXPECT_EQ(CursorClock(m_cursor), 0u);
    EXPECT_FALSE(FindCoveringNote(m_cursor, 60, 100)) << "the note ends at 100";
    ASSERT_TRUE(FindCoveringNote(m_cursor, 60, 122));
    EXPECT_EQ(CursorClock(m_cursor), 120u);
    EXPECT_FALSE(FindCoveringNote(m_cursor, 62, 70));
}

struct EqualCase {
    const char* name;
    Event probe;
    bool found;
};

void PrintTo(const EqualCase& c, std::ostream* os)
{
    *os << c.name;
}

class EqualEventTest : public ListOperationsTest, public ::testing::WithParamInterface<EqualCase> { };

// All four events share clock 10, so the finder must look past those of other kinds. The probe's
// own clock stays 0; the time to search is the separate argument.
TEST_P(EqualEventTest, ComparesTheBytesTheKindUses)
{
    Fill({ TimedEvent { 60, 100, 64, 96, 0x90, 10 }, TimedEvent { 7, 90, 33, 44, 0xB0, 10 },
        TimedEvent { 5, 1, 2, 3, 0xC0, 10 }, TimedEvent { 0x20, 0xA1, 0x07, 0x01, EK_TEMPO, 10 } });
    EXPECT_EQ(FindEqualEvent(m_cursor, GetParam().probe, 10), GetParam().found);
}

// Bytes a kind does not use are ignored: the controller matches with 0, 0 against the stored 33,
// 44. The tempo probe's 0x4201 matches the stored 0x01 since only the low byte of the duration
// counts. The channel in the status counts too, so 0x91 does not match 0x90.
INSTANTIATE_TEST_SUITE_P(Kinds, EqualEventTest,
    ::testing::Values(EqualCase { "note, all five bytes", Event { 60, 100, 64, 96, 0x90, 0 }, true },
        EqualCase { "note of another duration", Event { 60, 100, 64, 95, 0x90, 0 }, false },
        EqualCase { "controller, two bytes", Event { 7, 90, 0, 0, 0xB0, 0 }, true },
        EqualCase { "controller of another value", Event { 7, 91, 33, 44, 0xB0, 0 }, false },
        EqualCase { "program, one byte", Event { 5, 9, 9, 9, 0xC0, 0 }, true },
        EqualCase { "tempo, four bytes", Event { 0x20, 0xA1, 0x07, 0x4201, EK_TEMPO, 0 }, true },
        EqualCase { "another channel", Event { 60, 100, 64, 96, 0x91, 0 }, false }));

struct FilterCase {
    uint8_t status;
    uint32_t bit;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << "status " << int { c.status };
}

class EditFilterTest : public ::testing::TestWithParam<FilterCase> { };

// Only the status is filled in, as the bit depends on nothing else here.
TEST_P(EditFilterTest, EachKindHasItsBit)
{
    Event event;
    event.status = GetParam().status;
    EXPECT_EQ(EditFilterBit(event), GetParam().bit);
}

// The channel nibble plays no part for channel events (0x93 gives the note bit), and note on and
// note off share bit 0x1. Status 0xD0 has no bit and yields 0.
INSTANTIATE_TEST_SUITE_P(Kinds, EditFilterTest,
    ::testing::Values(FilterCase { EK_TEMPO, 0x100 }, FilterCase { EK_METER, 0x200 }, FilterCase { EK_KEY, 0x8000 },
        FilterCase { 0x93, 0x1 }, FilterCase { 0x80, 0x1 }, FilterCase { 0xA2, 0x20000 }, FilterCase { 0xB0, 0x400000 },
        FilterCase { 0xC5, 0x100000 }, FilterCase { 0xE0, 0x80000 }, FilterCase { 0xF0, 0x200000 },
        FilterCase { 0xD0, 0 }));

} // namespace
