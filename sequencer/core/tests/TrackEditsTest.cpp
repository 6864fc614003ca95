/*
 * Exercises edits that work through a cursor on an event list: merging in another list, deleting
 * the event under the cursor, and copying a range. Events sit in linked blocks with a base clock,
 * 16-bit offsets and an end marker, so many cases turn on what happens at a block's edge. The
 * tests hold an edited list with an exclusive cursor and detach it before they read the list back.
 */
#include "CoreTest.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEdits.h"
#include "sequencer/core/WorkList.h"

#include "platform/AllocationFaults.h"

namespace {

struct Timed {
    uint32_t clock;
    uint8_t data1;
    bool operator==(const Timed&) const = default;
};

class TrackEditsTest : public CoreTest {
protected:
    void TearDown() override
    {
        // m_lists owns what it holds, so a list goes in once, and one that a call has destroyed
        // must not be in it.
        for (EventList* list : m_lists)
            delete list;
        CoreTest::TearDown();
    }

    // A scratch list holding controller events with the given clocks and first data bytes.
    WorkList* ListOf(const std::vector<Timed>& events, uint8_t status = 0xB0)
    {
        WorkList* list = SequencerList::Create<WorkList>();
        EXPECT_NE(list, nullptr);
        m_lists.push_back(list);
        EventCursor cursor;
        EXPECT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
        for (const Timed& e : events) {
            const TimedEvent timed { e.data1, 0, 0, 0, status, e.clock };
            EXPECT_EQ(EngInsertInOrder(&cursor, &timed), 0);
        }
        // The exclusive lock has to go before the caller attaches a cursor of its own.
        DetachCursor(cursor, 0);
        return list;
    }

    static std::vector<Timed> Contents(EventList& list)
    {
        std::vector<Timed> events;
        EventCursor cursor;
        EXPECT_EQ(EngCursorAttach(&cursor, &list, kLockShared), 0);
        SeekFirst(cursor);
        for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor))
            events.push_back({ CursorClock(cursor), cursor.current->data1 });
        DetachCursor(cursor, 0);
        return events;
    }

    std::vector<EventList*> m_lists;
};

TEST_F(TrackEditsTest, MergedEventsOfEqualTimeGoAfterThoseAlreadyThere)
{
    WorkList* target = ListOf({ { 110, 9 } });
    WorkList* source = ListOf({ { 0, 1 }, { 10, 2 }, { 10, 3 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, target, kLockExclusive), 0);
    // Clocks are moved by 100, so 10 becomes 110 and meets the event already there; 9 stays in
    // front, and 2 and 3 keep their order.
    EXPECT_EQ(MergeList(cursor, source, 100), 0);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Contents(*target), (std::vector<Timed> { { 100, 1 }, { 110, 9 }, { 110, 2 }, { 110, 3 } }));
    EXPECT_EQ(source->lockCount, 0);
}

TEST_F(TrackEditsTest, MergingNothingChangesNothing)
{
    WorkList* target = ListOf({ { 5, 1 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, target, kLockExclusive), 0);
    EXPECT_EQ(MergeList(cursor, ListOf({}), 100), 0);
    EXPECT_EQ(MergeList(cursor, nullptr, 100), 0);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Contents(*target), (std::vector<Timed> { { 5, 1 } }));
}

TEST_F(TrackEditsTest, MergeFromAListLockedForWritingIsRefused)
{
    WorkList* target = ListOf({});
    WorkList* source = ListOf({ { 1, 1 } });
    EventCursor writer;
    ASSERT_EQ(EngCursorAttach(&writer, source, kLockExclusive), 0);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, target, kLockExclusive), 0);
    // The writer's exclusive lock keeps the merge from reading the source, and the target is left
    // as it was.
    EXPECT_EQ(MergeList(cursor, source, 0), ENG_LOCKED);
    DetachCursor(cursor, 0);
    DetachCursor(writer, 0);
    EXPECT_TRUE(Contents(*target).empty());
}

TEST_F(TrackEditsTest, MergeStopsAtTheFirstInsertTheEngineRefusesAndKeepsWhatItMerged)
{
    std::vector<Timed> many;
    // A step of 70000 clocks is more than a 16-bit offset can hold, which is 65535 at most.
    for (uint8_t i = 0; i < 100; ++i)
        many.push_back({ static_cast<uint32_t>(i) * 70000u, i }); // a block for each event
    WorkList* source = ListOf(many);
    WorkList* target = ListOf({});
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, target, kLockExclusive), 0);
    // No allocation succeeds from here, yet the checks below expect some events to get in, so the
    // merge has to break off partway and not at its start.
    platform::testing::FailAllocationsFrom(1);
    const int16_t result = MergeList(cursor, source, 0);
    platform::testing::ResetAllocationFaults();
    DetachCursor(cursor, 0);
    EXPECT_EQ(result, ENG_NO_BLOCK);
    const std::vector<Timed> merged = Contents(*target);
    ASSERT_FALSE(merged.empty());
    ASSERT_LT(merged.size(), many.size());
    EXPECT_TRUE(std::equal(merged.begin(), merged.end(), many.begin()));
}

TEST_F(TrackEditsTest, DeletingTheOnlyEventEmptiesTheList)
{
    WorkList* list = ListOf({ { 500, 1 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    SeekFirst(cursor);
    EXPECT_EQ(DeleteEventAt(cursor), 0);
    EXPECT_TRUE(OnEndMarker(cursor));
    DetachCursor(cursor, 0);
    EXPECT_TRUE(Contents(*list).empty());
    // The block stays and holds just its end marker, which count includes; base and offset go back
    // to 0, so nothing of clock 500 remains.
    EXPECT_EQ(list->first->base, 0u);
    EXPECT_EQ(list->first->count, 1);
    EXPECT_EQ(uint16_t { list->first->events[0].offset }, 0);
}

TEST_F(TrackEditsTest, DeletingABlocksLastEventRepeatsTheTimeBeforeItAndMovesOn)
{
    WorkList* list = ListOf({ { 0, 1 }, { 10, 2 }, { 70000, 3 } });
    ASSERT_NE(list->first->next, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    SeekFirst(cursor);
    ASSERT_TRUE(StepForward(cursor));
    EXPECT_EQ(DeleteEventAt(cursor), 0);
    EXPECT_EQ(cursor.current->data1, 3);
    EXPECT_EQ(CursorClock(cursor), 70000u);
    const EventBlock* first = list->first;
    // The block had two events and its end marker. The marker moves into the deleted event's place
    // and takes the offset of the event before it, here that of clock 0 and not 10.
    EXPECT_EQ(first->count, 2);
    EXPECT_EQ(first->events[1].status, EK_END);
    EXPECT_EQ(uint16_t { first->events[1].offset }, uint16_t { first->events[0].offset });
    DetachCursor(cursor, 0);
    EXPECT_EQ(Contents(*list), (std::vector<Timed> { { 0, 1 }, { 70000, 3 } }));
}

TEST_F(TrackEditsTest, DeletingTheLastEventOfTheFirstBlockHandsTheListToTheNext)
{
    WorkList* list = ListOf({ { 0, 1 }, { 70000, 2 } });
    const EventBlock* second = list->first->next;
    ASSERT_NE(second, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    SeekFirst(cursor);
    EXPECT_EQ(DeleteEventAt(cursor), 0);
    // The emptied first block is unlinked and the second becomes the head, so its prev has to be
    // null and the cursor has to move into it.
    EXPECT_EQ(list->first, second);
    EXPECT_EQ(list->first->prev, nullptr);
    EXPECT_EQ(cursor.current->data1, 2);
    EXPECT_EQ(DeleteEventAt(cursor), 0); // now the only block: it stays, empty
    EXPECT_EQ(list->first, second);
    DetachCursor(cursor, 0);
    EXPECT_TRUE(Contents(*list).empty());
}

TEST_F(TrackEditsTest, DeletingTheLastEventOfTheLastBlockLeavesTheCursorOnThePreviousEnd)
{
    WorkList* list = ListOf({ { 0, 1 }, { 70000, 2 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    SeekFirst(cursor);
    ASSERT_TRUE(StepForward(cursor));
    EXPECT_EQ(DeleteEventAt(cursor), 0);
    // The emptied last block is dropped and no later event exists, so the cursor goes back to the
    // end marker of the block before.
    EXPECT_EQ(cursor.block, list->first);
    EXPECT_TRUE(OnEndMarker(cursor));
    EXPECT_EQ(list->first->next, nullptr);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Contents(*list), (std::vector<Timed> { { 0, 1 } }));
}

TEST_F(TrackEditsTest, CopyRangeTakesTheEventsFromUpTo)
{
    WorkList* source = ListOf({ { 0, 1 }, { 100, 2 }, { 150, 3 }, { 200, 4 }, { 300, 5 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, source, kLockShared), 0);
    EventList* copy = CopyRange(cursor, false, 100, 300, nullptr);
    ASSERT_NE(copy, nullptr);
    m_lists.push_back(copy);
    // The start is included and the end is not: 100 is copied, 300 is left out. With no
    // destination given, a new list is made, which the test has to delete.
    EXPECT_EQ(Contents(*copy), (std::vector<Timed> { { 100, 2 }, { 150, 3 }, { 200, 4 } }));
    DetachCursor(cursor, 0);
}

TEST_F(TrackEditsTest, CopyRangeFromTheFirstNote)
{
    WorkList* source = ListOf({ { 0, 1 }, { 100, 2 } });
    EventCursor writer;
    ASSERT_EQ(EngCursorAttach(&writer, source, kLockExclusive), 0);
    const TimedEvent note { 60, 100, 64, 10, 0x90, 120 };
    ASSERT_EQ(EngInsertInOrder(&writer, &note), 0);
    DetachCursor(writer, 0);
    WorkList* destination = ListOf({ { 5, 9 } });
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, source, kLockShared), 0);
    // With true the copy begins at the first note, so the controllers at 0 and 100 stay behind
    // although the range covers them. The note keeps its clock, and the event already in the
    // destination remains.
    EXPECT_EQ(CopyRange(cursor, true, 0, 1000, destination), destination);
    DetachCursor(cursor, 0);
    EXPECT_EQ(Contents(*destination), (std::vector<Timed> { { 5, 9 }, { 120, 60 } }));
}

TEST_F(TrackEditsTest, CopyRangeThatCannotFinishGivesNothing)
{
    std::vector<Timed> many;
    for (uint8_t i = 0; i < 20; ++i)
        many.push_back({ static_cast<uint32_t>(i) * 70000u, i });
    WorkList* source = ListOf(many);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, source, kLockShared), 0);
    // It is made directly and not through ListOf, or TearDown would delete it a second time.
    WorkList* destination = SequencerList::Create<WorkList>(); // destroyed by the failed copy
    ASSERT_NE(destination, nullptr);
    platform::testing::FailAllocationsFrom(1);
    EXPECT_EQ(CopyRange(cursor, false, 0, 0xFFFFFFFF, destination), nullptr);
    platform::testing::ResetAllocationFaults();
    DetachCursor(cursor, 0);
}

} // namespace
