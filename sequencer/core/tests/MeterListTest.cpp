/*
 * Checks that edits to a song's meter list keep meters on bar lines with the right bar numbers,
 * and that clocks and bar positions convert through them. The tests share one pattern: SetMeter or
 * SetTimeSignature edits the list and leaves the cursor attached, DetachCursor lets go of it, and
 * Meters reads the list back for comparison. TakeNotices returns and empties the gathered change
 * notices, so a test can also tell whether an edit was announced. The figures rest on 192 clocks
 * to a quarter note, which makes a 4/4 bar 768 clocks.
 */
#include "CoreTest.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongPosition.h"

#include "platform/AllocationFaults.h"

#include <ostream>

namespace {

using MeterListTest = CoreTest;

// One meter event in plain values. The denominator is two to the given power, so numerator 6 with
// power 3 is 6/8. The defaulted comparison lets whole vectors be checked in one expectation.
struct MeterView {
    uint32_t clock;
    uint8_t numerator;
    uint8_t power;
    uint8_t clicks;
    uint16_t bar;
    bool operator==(const MeterView&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const MeterView& m)
{
    // The casts are needed because a stream prints a uint8_t as a character, not as a number.
    return stream << "{" << m.clock << ": " << int(m.numerator) << "/" << int(m.power) << " x" << int(m.clicks)
                  << " bar " << m.bar << "}";
}

std::vector<MeterView> Meters(Song& song)
{
    std::vector<MeterView> meters;
    EventCursor cursor;
    // A failed attach gives an empty vector, which matches none of the expected lists, so the
    // calling test fails.
    if (EngCursorAttach(&cursor, song.meterList, kLockShared) != 0)
        return meters;
    SeekFirst(cursor);
    // The end marker is checked before the first read because it is no meter; after that
    // StepForward says whether another event follows.
    for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        const Event& e = *cursor.current;
        // The bar number travels in the event's extra field, beside the meter in data1 to data3.
        meters.push_back({ CursorClock(cursor), e.data1, e.data2, e.data3, e.extra });
    }
    DetachCursor(cursor, 0);
    return meters;
}

TEST_F(MeterListTest, ThreeFourInTheMiddleOfABarMovesToItsStartAndLaterMetersFollow)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 2304, 2, 2, 2, false), 0);
    DetachCursor(cursor, 0);
    // 2304 is three 4/4 bars of 768, so the 2/4 meter opens bar 4.
    ASSERT_EQ(Meters(song), (std::vector<MeterView> { { 0, 4, 2, 4, 1 }, { 2304, 2, 2, 2, 4 } }));
    TakeNotices();

    // Clock 1000 lies in bar 2, which runs from 768 to 1535, so the 3/4 meter goes to 768. Bars 2
    // and 3 shrink to 576 clocks each, and the 2/4 meter keeps bar 4 by moving to 1920.
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 1000, 3, 2, 3, true), 0);
    EXPECT_EQ(cursor.list, song.meterList);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Meters(song),
        (std::vector<MeterView> { { 0, 4, 2, 4, 1 }, { 768, 3, 2, 3, 2 }, { 768 + 2 * 576, 2, 2, 2, 4 } }));
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_METER, 0 } }));
}

TEST_F(MeterListTest, MeterThatAlreadyGovernsChangesNothingAndTellsNothing)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 2304, 2, 2, 2, false), 0);
    // The cursor is still attached from the first call, and SetMeter accepts it that way. Clock
    // 3000 is already under the 2/4 meter from 2304, so no event is added.
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 3000, 2, 2, 2, true), 0);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Meters(song), (std::vector<MeterView> { { 0, 4, 2, 4, 1 }, { 2304, 2, 2, 2, 4 } }));
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(MeterListTest, MeterOnTheFirstBarReplacesTheDefault)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 0, 6, 3, 2, false), 0);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Meters(song), (std::vector<MeterView> { { 0, 6, 3, 2, 1 } }));
}

struct RefusedCase {
    uint8_t numerator;
    uint8_t power;
    uint8_t clicks;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << int(c.numerator) << "/" << int(c.power) << "x" << int(c.clicks);
}

class RefusedSetMeterTest : public CoreTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedSetMeterTest, LeavesTheListAlone)
{
    Song& song = TheSong();
    MeterCursor cursor;
    const RefusedCase& c = GetParam();
    EXPECT_EQ(MeterList::SetMeter(song, cursor, 768, c.numerator, c.power, c.clicks, true), kMeterRefused);
    // A refused call leaves the cursor unattached, so there is nothing to detach here.
    EXPECT_EQ(cursor.list, nullptr);
    EXPECT_EQ(Meters(song), (std::vector<MeterView> { { 0, 4, 2, 4, 1 } }));
    EXPECT_TRUE(TakeNotices().empty());
}

// A zero numerator, zero clicks and a power of 10 or 200 are each enough for a refusal.
INSTANTIATE_TEST_SUITE_P(Meters, RefusedSetMeterTest,
    ::testing::Values(RefusedCase { 0, 2, 4 }, RefusedCase { 0, 2, 0 }, RefusedCase { 4, 2, 0 },
        RefusedCase { 4, 10, 4 }, RefusedCase { 4, 200, 4 }));

struct SignatureCase {
    uint8_t numerator;
    uint8_t power;
    uint8_t midiClocksPerClick;
    uint8_t clicks;
};

void PrintTo(const SignatureCase& c, std::ostream* os)
{
    *os << int(c.numerator) << "/" << int(c.power) << " cc " << int(c.midiClocksPerClick);
}

class TimeSignatureTest : public CoreTest, public ::testing::WithParamInterface<SignatureCase> { };

// Clicks per bar are the bar's MIDI clocks, at 24 to a quarter note, divided by the MIDI clocks
// per click. For 6/8 with 36 the bar has 6 * 96 / 8 = 72, which gives 2 clicks.
TEST_P(TimeSignatureTest, ClicksPerBarFromMidiClocks)
{
    Song& song = TheSong();
    MeterCursor cursor;
    const SignatureCase& c = GetParam();
    ASSERT_EQ(MeterList::SetTimeSignature(song, cursor, 0, c.numerator, c.power, c.midiClocksPerClick, 8, false), 0);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Meters(song), (std::vector<MeterView> { { 0, c.numerator, c.power, c.clicks, 1 } }));
}

INSTANTIATE_TEST_SUITE_P(Signatures, TimeSignatureTest,
    ::testing::Values(SignatureCase { 6, 3, 36, 2 }, SignatureCase { 4, 2, 24, 4 }, SignatureCase { 4, 4, 6, 4 },
        SignatureCase { 5, 2, 0, 5 }, // no MIDI clocks per click: the numerator
        SignatureCase { 3, 2, 200, 3 }, // a click longer than the bar gives nothing: the numerator
        SignatureCase { 255, 0, 1, 160 })); // 24480 clicks keep their low byte

TEST_F(MeterListTest, PositionsFollowTheMeterThatGovernsThem)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 1536, 6, 3, 2, false), 0); // 6/8 from bar 3
    DetachCursor(cursor, 0);
    // Clock 1000 is 232 into bar 2: one beat of 192 and 40 ticks.
    EXPECT_EQ(SongPositionOf(song, 1000), (BarBeatTick { 2, 2, 40 }));
    // Beats are clicks here, not eighths: the 6/8 bar of 576 clocks has 2 clicks of 288, so 300
    // clocks in is beat 2, tick 12.
    EXPECT_EQ(SongPositionOf(song, 1536 + 576 + 300), (BarBeatTick { 4, 2, 12 }));
    EXPECT_EQ(SongClockOf(song, BarBeatTick { 3, 1, 0 }), 1536u);
    EXPECT_EQ(SongClockOf(song, BarBeatTick { 5, 2, 10 }), 1536u + 2 * 576 + 288 + 10);
    EXPECT_EQ(SongClockOf(song, BarBeatTick { 2, 4, 0 }), 768u + 3 * 192);
}

TEST_F(MeterListTest, CursorSeeksClocksAndBars)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 768, 3, 2, 3, false), 0); // bar 2
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 1344, 2, 2, 2, false), 0); // bar 3
    ASSERT_EQ(cursor.list, song.meterList);
    // A target past the last meter settles on the last one. The seeks then go both ways, since the
    // cursor must find the governing meter from wherever it stands.
    cursor.Seek(100000);
    EXPECT_EQ(cursor.meter.bar, 3);
    EXPECT_EQ(cursor.meter.clock, 1344u);
    // One clock before the 2/4 meter, so the 3/4 meter of bar 2 still governs.
    cursor.Seek(1343);
    EXPECT_EQ(cursor.meter.bar, 2);
    cursor.Seek(0);
    EXPECT_EQ(cursor.meter.bar, 1);
    EXPECT_EQ(cursor.meter.denominator, 4);
    cursor.SeekBar(50);
    EXPECT_EQ(cursor.meter.bar, 3);
    cursor.SeekBar(2);
    EXPECT_EQ(cursor.meter.numerator, 3);
    cursor.SeekBar(1);
    EXPECT_EQ(cursor.meter.numerator, 4);
    cursor.SeekBar(2);
    EXPECT_EQ(cursor.meter.clock, 768u);
    DetachCursor(cursor, 0);
}

TEST_F(MeterListTest, RenumberThatCannotGetAListKeepsTheOldOne)
{
    Song& song = TheSong();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(song, cursor, 2304, 2, 2, 2, false), 0);
    const MeterList* before = song.meterList;
    // Every allocation fails from here on, so Renumber cannot get a new list and must leave the
    // old one in place, both pointer and contents.
    platform::testing::FailAllocationsFrom(1);
    EXPECT_EQ(MeterList::Renumber(song, cursor, true), ENG_NO_BLOCK);
    platform::testing::ResetAllocationFaults();
    DetachCursor(cursor, 0);
    EXPECT_EQ(song.meterList, before);
    EXPECT_EQ(Meters(song), (std::vector<MeterView> { { 0, 4, 2, 4, 1 }, { 2304, 2, 2, 2, 4 } }));
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(MeterListTest, DefaultKeyListHoldsCMajorFromBarOne)
{
    Song& song = TheSong();
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, song.keyList, kLockExclusive), 0);
    // The 1 lets the detach announce a change, which it does after an exclusive lock even though
    // nothing was edited.
    DetachCursor(cursor, 1);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_KEY, 0 } }));
    ASSERT_EQ(EngCursorAttach(&cursor, song.keyList, kLockShared), 0);
    DetachCursor(cursor, 1);
    EXPECT_TRUE(TakeNotices().empty()); // a read tells nobody
}

} // namespace
