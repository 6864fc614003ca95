// Copying a track into a slot and moving a track to another index.

#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "platform/AllocationFaults.h"

#include <cstring>
#include <ostream>
#include <string>

namespace {

class TrackCopyMoveTest : public CoreTest {
protected:
    // Tracks 0 to count - 1 on channels equal to their index, named "T<index>"; track 1 has a note.
    void MakeTracks(int16_t count)
    {
        TrackTable& table = *TheSong().tracks;
        for (int16_t i = 0; i < count; ++i) {
            // The name is set first, because the next line uses At(i) without a null check.
            ASSERT_TRUE(table.SetName(i, std::string("T").append(std::to_string(i)).c_str(), false));
            table.At(i)->channel = static_cast<uint8_t>(i);
        }
        // Track 1 gets what a copy has to carry over: an event list, a transpose and a flag. It
        // has to exist, so count must be at least 2.
        Track& one = *table.At(1);
        one.events = SequencerList::Create<TrackEventList>();
        EventCursor cursor;
        ASSERT_EQ(EngCursorAttach(&cursor, one.events, kLockExclusive), 0);
        const TimedEvent note { 60, 100, 64, 96, 0x91, 10 };
        ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
        DetachCursor(cursor, 0);
        one.transpose = -3;
        one.flags |= TRK_MUTE;
        // The notices of the set-up are thrown away, so a test sees only those of the call it
        // makes.
        TakeNotices();
    }

    // One string for the table up to its highest track, with a dash for a slot that has no track
    // or a track that has no name. Each entry ends in a blank, the last one too.
    std::string Names()
    {
        const TrackTable& table = *TheSong().tracks;
        std::string names;
        for (int16_t i = 0; i <= table.highest; ++i)
            names += std::string(table.At(i) && table.At(i)->name ? table.At(i)->name : "-") + " ";
        return names;
    }
};

struct CopyCase {
    const char* name;
    int16_t from;
    int16_t to;
    const char* names;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrackCopyTest : public TrackCopyMoveTest, public ::testing::WithParamInterface<CopyCase> { };

TEST_P(TrackCopyTest, TheCopyGoesIntoTheSlotAndLaterTracksMoveUp)
{
    MakeTracks(3);
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.CopyTrack(GetParam().from, GetParam().to, true));
    EXPECT_EQ(Names(), GetParam().names);
    const Track& copy = *table.At(GetParam().to);
    EXPECT_EQ(copy.channel, 1);
    EXPECT_EQ(copy.transpose, -3);
    EXPECT_TRUE(copy.flags & TRK_MUTE);
    ASSERT_NE(copy.events, nullptr);
    const Track* original = nullptr;
    // Channels equal the first indexes, so the one other track on channel 1 is the original,
    // wherever the insertion has pushed it: index 2 when the copy goes to 0.
    for (int16_t i = 0; i <= table.highest; ++i) {
        if (i != GetParam().to && table.At(i) && table.At(i)->channel == 1)
            original = table.At(i);
    }
    ASSERT_NE(original, nullptr);
    EXPECT_NE(copy.events, original->events) << "a list of its own";
    EXPECT_NE(copy.name, original->name) << "a name of its own";
    EXPECT_EQ(EventsOf(copy.events), EventsOf(original->events));
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { GetParam().to, CHG_ALL, 0 } }));
}

// A copy to 0 pushes T0, T1 and T2 to 1, 2 and 3. Slot 5 is past the highest track, so nothing
// moves and slots 3 and 4 stay empty.
INSTANTIATE_TEST_SUITE_P(Slots, TrackCopyTest,
    ::testing::Values(CopyCase { "before the original", 1, 0, "T1 T0 T1 T2 " },
        CopyCase { "after it", 1, 2, "T0 T1 T1 T2 " }, CopyCase { "past the highest", 1, 5, "T0 T1 T2 - - T1 " }));

TEST_F(TrackCopyMoveTest, ACopyThatCannotBeMadeLeavesTheTable)
{
    MakeTracks(3);
    TrackTable& table = *TheSong().tracks;
    EXPECT_FALSE(table.CopyTrack(7, 0, true)) << "no track to copy";
    m_desktop.QueueMessageBoxAnswer(IDOK);
    // Every allocation fails from here on, and the copy has to give up with no track moved and no
    // notice sent.
    platform::testing::FailAllocationsFrom(1);
    EXPECT_FALSE(table.CopyTrack(1, 0, true));
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(Names(), "T0 T1 T2 ");
    EXPECT_TRUE(TakeNotices().empty());
}

struct MoveCase {
    const char* name;
    int16_t from;
    int16_t to;
    const char* names;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrackMoveTest : public TrackCopyMoveTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(TrackMoveTest, TheTracksBetweenShiftByOne)
{
    MakeTracks(4);
    ASSERT_TRUE(TheSong().tracks->MoveTrack(GetParam().from, GetParam().to, true));
    EXPECT_EQ(Names(), GetParam().names);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { GetParam().to, CHG_ALL, 0 } }));
}

// The second index is where the track ends up: 0 to 2 gives T1 T2 T0. Moving 1 to 6 closes the gap
// it leaves and opens empty slots 3 to 5, and a move to itself still sends its notice.
INSTANTIATE_TEST_SUITE_P(Moves, TrackMoveTest,
    ::testing::Values(MoveCase { "down", 3, 1, "T0 T3 T1 T2 " }, MoveCase { "up", 0, 2, "T1 T2 T0 T3 " },
        MoveCase { "to itself", 2, 2, "T0 T1 T2 T3 " }, MoveCase { "past the highest", 1, 6, "T0 T2 T3 - - - T1 " },
        MoveCase { "the highest down", 3, 0, "T3 T0 T1 T2 " }));

} // namespace
