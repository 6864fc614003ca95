// The event store's edge cases: empty lists, full blocks, spans, equal times, seeking and stepping
// back across blocks, inserting before a list's first block, and the blocks themselves.

#include "EngineTest.h"
#include "ListProbe.h"
#include "Slots.h"
#include "TestList.h"

#include "platform/AllocationFaults.h"
#include "platform/Files.h"

namespace {

using engine::OnEndMarker;
using EventStoreTest = EngineTest;

// A write-locked cursor on a fresh list.
struct Editor {
    TestList list;
    EventCursor cursor;

    Editor() { EXPECT_EQ(EngCursorAttach(&cursor, &list, kLockExclusive), 0); }

    // Places the event by its time, wherever the cursor stands: after an insert at 70010, one at
    // 30 still goes to its place near the front.
    int16_t Insert(uint32_t id, uint32_t time)
    {
        TimedEvent event = NumberedEvent(id, time);
        return EngInsertInOrder(&cursor, &event);
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on, with the failure
    // recorded.
    void InsertAll(const std::vector<std::pair<uint32_t, uint32_t>>& idsAndTimes)
    {
        for (auto [id, time] : idsAndTimes)
            ASSERT_EQ(Insert(id, time), 0);
    }
    // Reads through the list and not through the cursor, so the cursor's position is left as the
    // test put it.
    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const ProbedEvent& event : ReadList(list))
            ids.push_back(event.id);
        return ids;
    }
};

TEST_F(EventStoreTest, AnEmptyListHasOneBlockWithOnlyItsEndMarker)
{
    Editor editor;
    ASSERT_NE(editor.list.first, nullptr);
    EXPECT_EQ(editor.list.first->count, 1);
    EXPECT_EQ(editor.list.first->events[0].status, EK_END);
    EXPECT_TRUE(ListIsSound(editor.list));
    for (uint32_t time : { 0u, 1u, 500u, 0xFFFFFFFFu }) {
        // Without events even time 0 finds nothing, and the cursor rests on the end marker in the
        // first slot.
        EXPECT_EQ(EngCursorSeek(&editor.cursor, time), ENG_NO_EVENT) << time;
        EXPECT_EQ(editor.cursor.current, editor.list.first->events);
    }
}

TEST_F(EventStoreTest, TheFirstEventSetsTheBlocksBase)
{
    Editor editor;
    ASSERT_EQ(editor.Insert(1, 5000), 0);
    // A slot's time is the base plus its offset, so with the base at 5000 the first event is
    // stored with offset 0.
    EXPECT_EQ(editor.list.first->base, 5000u);
    EXPECT_EQ(static_cast<int>(editor.list.first->events[0].offset), 0);
    EXPECT_EQ(static_cast<int>(editor.list.first->events[0].extra), 0x4200) << "all eight bytes are stored";
    EXPECT_EQ(BlockCount(editor.list), 1u);
}

// 63 events and the end marker fill the 64 slots, so one more event in the middle forces a split.
// Time 205 belongs after event 20, at 200, and before event 21, at 210.
TEST_F(EventStoreTest, ASixtyFourthEventSplitsAFullBlock)
{
    Editor editor;
    for (uint32_t i = 0; i < 63; ++i)
        ASSERT_EQ(editor.Insert(i, i * 10), 0);
    EXPECT_EQ(BlockCount(editor.list), 1u);
    EXPECT_EQ(editor.list.first->count, 64);
    ASSERT_EQ(editor.Insert(100, 205), 0); // between the events at 200 and 210
    EXPECT_EQ(BlockCount(editor.list), 2u);
    EXPECT_TRUE(ListIsSound(editor.list));
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i <= 20; ++i)
        expected.push_back(i);
    expected.push_back(100);
    for (uint32_t i = 21; i < 63; ++i)
        expected.push_back(i);
    EXPECT_EQ(editor.Ids(), expected);
}

TEST_F(EventStoreTest, AppendingToAFullBlockStartsANewBlock)
{
    Editor editor;
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(editor.Insert(i, i), 0);
    ASSERT_EQ(BlockCount(editor.list), 2u);
    const EventBlock* second = editor.list.first->next;
    // The full block is left whole: the 64th event, at time 63, goes alone into the new block,
    // where it and the end marker make a count of 2.
    EXPECT_EQ(second->count, 2);
    EXPECT_EQ(second->base, 63u);
    EXPECT_TRUE(ListIsSound(editor.list));
}

TEST_F(EventStoreTest, EventsFurtherApartThanABlocksSpanNeverShareABlock)
{
    Editor editor;
    // 70010 is 70000 past the base of 10, more than the 65535 a block may span, so event 2 gets
    // its own block. Event 3, at 30, still fits the first, which then holds two events and the end
    // marker.
    editor.InsertAll({ { 1, 10 }, { 2, 70010 }, { 3, 30 } });
    ASSERT_EQ(BlockCount(editor.list), 2u);
    EXPECT_EQ(editor.list.first->count, 3);
    EXPECT_EQ(editor.list.first->next->base, 70010u);
    EXPECT_EQ(editor.Ids(), (std::vector<uint32_t> { 1, 3, 2 }));
    EXPECT_TRUE(ListIsSound(editor.list));
}

// An insert goes behind the events already at its time: event 5, at 0, lands after event 3 and
// before event 4, at 96.
TEST_F(EventStoreTest, EqualTimesKeepTheirOrderOfArrival)
{
    Editor editor;
    editor.InsertAll({ { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 96 }, { 5, 0 }, { 6, 96 } });
    EXPECT_EQ(editor.Ids(), (std::vector<uint32_t> { 1, 2, 3, 5, 4, 6 }));
}

TEST_F(EventStoreTest, EqualTimesKeepTheirOrderAcrossBlocks)
{
    Editor editor;
    for (uint32_t i = 0; i < 150; ++i)
        ASSERT_EQ(editor.Insert(i, 7), 0);
    std::vector<uint32_t> expected(150);
    for (uint32_t i = 0; i < 150; ++i)
        expected[i] = i;
    EXPECT_EQ(editor.Ids(), expected);
    // A block takes 63 events beside its end marker, so 150 appended events fill two blocks and
    // leave 24 for a third.
    EXPECT_EQ(BlockCount(editor.list), 3u);
    EXPECT_TRUE(ListIsSound(editor.list));
}

TEST_F(EventStoreTest, SeekingATimeOfSeveralEventsFindsTheFirstOfThem)
{
    Editor editor;
    editor.InsertAll({ { 1, 10 } });
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(editor.Insert(100 + i, 20), 0);
    editor.InsertAll({ { 2, 30 } });
    ASSERT_GE(BlockCount(editor.list), 2u);
    // From the end, from the start and from the middle of the run.
    for (size_t from : { size_t { 101 }, size_t { 0 }, size_t { 70 } }) {
        PlaceOnEvent(editor.cursor, from);
        ASSERT_EQ(EngCursorSeek(&editor.cursor, 20), 0) << from;
        // A successful seek may leave the cursor on an end marker in front of the event it found,
        // so the marker is stepped over before the ids are compared.
        SkipEndMarkers(editor.cursor);
        EXPECT_EQ(IdOf(*editor.cursor.current), 100u) << from;
    }
}

TEST_F(EventStoreTest, SeekingBetweenBlocksLandsBeforeTheLaterBlocksFirstEvent)
{
    Editor editor;
    // The gaps of 99990 and 100000 exceed a block's span, which puts the three events in three
    // blocks. Time 50000 then falls between the first two.
    editor.InsertAll({ { 1, 10 }, { 2, 100000 }, { 3, 200000 } });
    ASSERT_EQ(BlockCount(editor.list), 3u);
    ASSERT_EQ(EngCursorSeek(&editor.cursor, 50000), 0);
    SkipEndMarkers(editor.cursor);
    EXPECT_EQ(IdOf(*editor.cursor.current), 2u);
    // Past the last event the seek fails but still moves the cursor, to the end marker of the
    // list's last block.
    EXPECT_EQ(EngCursorSeek(&editor.cursor, 200001), ENG_NO_EVENT);
    EXPECT_TRUE(OnEndMarker(editor.cursor));
    EXPECT_EQ(editor.cursor.block->next, nullptr);
}

TEST_F(EventStoreTest, SeekingZeroPutsTheCursorOnTheListsFirstSlot)
{
    Editor editor;
    editor.InsertAll({ { 1, 10 }, { 2, 100000 } });
    PlaceOnEvent(editor.cursor, 1);
    // The first event is at 10, yet seeking 0 succeeds: a seek finds the first event at or after
    // the time. On an empty list the same call gives ENG_NO_EVENT.
    EXPECT_EQ(EngCursorSeek(&editor.cursor, 0), 0);
    EXPECT_EQ(editor.cursor.current, editor.list.first->events);
}

TEST_F(EventStoreTest, StepingBackFromTheFirstEventFindsNoEvent)
{
    Editor editor;
    editor.InsertAll({ { 1, 10 }, { 2, 20 } });
    PlaceOnEvent(editor.cursor, 0);
    // The failed step leaves the cursor on the first slot, so the second call starts from the same
    // place.
    EXPECT_EQ(EngCursorPrev(&editor.cursor), ENG_NO_EVENT);
    EXPECT_EQ(editor.cursor.current, editor.list.first->events);
    EXPECT_EQ(EngCursorBack(&editor.cursor), ENG_NO_EVENT);
}

// EngCursorBack moves by slots and stops on the end marker between the blocks; EngCursorPrev
// passes over that marker to event 2.
TEST_F(EventStoreTest, StepingBackFromALaterBlocksFirstEventLandsOnThePreviousBlocksLastEvent)
{
    Editor editor;
    editor.InsertAll({ { 1, 10 }, { 2, 20 }, { 3, 100000 } });
    PlaceOnEvent(editor.cursor, 2);
    ASSERT_EQ(editor.cursor.current, editor.list.first->next->events);
    EXPECT_EQ(EngCursorBack(&editor.cursor), 0);
    EXPECT_TRUE(OnEndMarker(editor.cursor)) << "one slot back is the previous block's end marker";
    PlaceOnEvent(editor.cursor, 2);
    EXPECT_EQ(EngCursorPrev(&editor.cursor), 0);
    EXPECT_EQ(IdOf(*editor.cursor.current), 2u);
    EXPECT_EQ(editor.cursor.block, editor.list.first);
}

TEST_F(EventStoreTest, InsertingBeforeTheFirstBlocksBaseSplitsTheFirstBlock)
{
    Editor editor;
    editor.InsertAll({ { 1, 1000 }, { 2, 1010 } });
    ASSERT_EQ(editor.list.first->base, 1000u);
    // EngInsertEvent works at the cursor and does not look for the time's place, so the cursor is
    // first put at the front.
    ASSERT_EQ(EngCursorSeek(&editor.cursor, 0), 0);
    const TimedEvent early = NumberedEvent(3, 400);
    ASSERT_EQ(EngInsertEvent(&editor.cursor, &early), 0);
    EXPECT_EQ(editor.Ids(), (std::vector<uint32_t> { 3, 1, 2 }));
    // Offsets are unsigned, so 400 cannot be stored against a base of 1000. The split moves both
    // old events into a second block and leaves the first empty, free to take 400 as its base.
    EXPECT_EQ(editor.list.first->base, 400u);
    EXPECT_EQ(BlockCount(editor.list), 2u);
    EXPECT_TRUE(ListIsSound(editor.list));
    SkipEndMarkers(editor.cursor);
    EXPECT_EQ(IdOf(*editor.cursor.current), 1u) << "the cursor stands after the new event";
}

TEST_F(EventStoreTest, SplittingAtALaterBlocksFirstSlotEmptiesItOnThePreviousBlocksLastTime)
{
    Editor editor;
    editor.InsertAll({ { 1, 10 }, { 2, 20 }, { 3, 100000 }, { 4, 100005 } });
    EventBlock* second = editor.list.first->next;
    // Splitting at slot 0 moves both events out and leaves the end marker alone. The emptied block
    // takes 20, the last time of the block before it, as its base, so times still do not run
    // backwards from block to block.
    ASSERT_EQ(EngBlockSplit(second, 0), 0);
    EXPECT_EQ(second->count, 1);
    EXPECT_EQ(second->base, 20u);
    EXPECT_EQ(static_cast<int>(second->events[0].offset), 0);
    ASSERT_NE(second->next, nullptr);
    EXPECT_EQ(second->next->base, 100000u);
    // The moved events keep their times: 100005 is the new block's base of 100000 plus 5.
    EXPECT_EQ(static_cast<int>(second->next->events[1].offset), 5);
    EXPECT_EQ(EngBlockSplit(second, 5), ENG_NO_EVENT) << "there is no slot 5";
}

TEST_F(EventStoreTest, ABlockLinkedBeforeTheFirstBecomesTheListsFirst)
{
    Editor editor;
    EventBlock* old = editor.list.first;
    EventBlock* block = EngBlockCreate(nullptr);
    ASSERT_NE(block, nullptr);
    EngLinkBlock(&editor.list, block, old, 1);
    EXPECT_EQ(editor.list.first, block);
    EXPECT_EQ(block->next, old);
    EXPECT_EQ(old->prev, block);
    // Destroying the block also unlinks it from its neighbour, as old->prev shows below. The test
    // itself puts list.first back, so the list does not keep the destroyed block as its first.
    EngBlockDestroy(block, 1);
    editor.list.first = old;
    EXPECT_EQ(old->prev, nullptr);
}

// A block whose slots could not be allocated is returned all the same, so a result that is not
// null does not prove there is room: the capacity has to be checked.
TEST_F(EventStoreTest, ABlockWithoutItsSlotArrayHasNoCapacity)
{
    platform::testing::FailNthAllocation(2); // the block itself, then its slots
    EventBlock* block = EngBlockCreate(nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->capacity, 0);
    EXPECT_EQ(block->count, 0);
    EngBlockDestroy(block, 1);

    EventBlock storage;
    ASSERT_EQ(EngBlockCreate(&storage), &storage);
    EXPECT_EQ(storage.capacity, kBlockSlots);
    EXPECT_EQ(storage.count, 1);
    // The block is a local variable here, so 0 asks for its slot array to be freed and the block
    // itself left alone.
    EngBlockDestroy(&storage, 0);
    EXPECT_EQ(storage.events, nullptr);
}

TEST_F(EventStoreTest, ASlotArrayGivenBackServesTheNextBlockClearedAndStillSubjectToFaults)
{
    EventBlock* first = EngBlockCreate(nullptr);
    ASSERT_NE(first, nullptr);
    const Event* slots = first->events;
    // Marks a slot past the end marker, to show that reuse clears the whole array and not just the
    // used part.
    first->events[5].status = 0x90;
    EngBlockDestroy(first, 1);

    EventBlock* second = EngBlockCreate(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->events, slots);
    EXPECT_EQ(second->count, 1);
    EXPECT_EQ(second->events[5].status, 0);
    EngBlockDestroy(second, 1);

    // Handing out the kept array still counts as an allocation attempt, so a test can make it fail
    // although no new memory is needed.
    platform::testing::FailNthAllocation(2); // the block, then the kept slot array
    EventBlock* third = EngBlockCreate(nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->capacity, 0);
    EngBlockDestroy(third, 1);
}

TEST_F(EventStoreTest, AnInsertThatNeedsABlockWhenNoneCanBeHadChangesNothing)
{
    Editor editor;
    // Fills the one block, so that the insert below cannot do without a second.
    for (uint32_t i = 0; i < 63; ++i)
        ASSERT_EQ(editor.Insert(i, i), 0);
    EngShared().engInCallback = 1; // no refill: the pool holds what it holds
    // Destroyed blocks do not return to the pool, so the loop ends with it empty. Stopping at
    // level 0 leaves the overdraw to the insert.
    while (EngShared().engPoolLevel > 0)
        EngBlockDestroy(EngPoolTake(), 1);
    EXPECT_EQ(editor.Insert(99, 10), ENG_NO_BLOCK);
    EngShared().engInCallback = 0;
    EXPECT_EQ(editor.Ids().size(), 63u);
    EXPECT_TRUE(ListIsSound(editor.list));
}

TEST_F(EventStoreTest, AListWithoutABlockToBeHadHasNoFirstBlock)
{
    // Every attempt fails until the reset, so the list is built without its first block.
    // Attaching, seeking and releasing must still work on it.
    platform::testing::FailAllocationsFrom(1);
    TestList list;
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(list.first, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, &list, kLockShared), 0);
    EXPECT_EQ(EngCursorSeek(&cursor, 10), ENG_NO_EVENT);
    EXPECT_EQ(list.Release(0), 0);
}

TEST_F(EventStoreTest, AListMadeWithoutStorageIsTheEnginesOwn)
{
    EventList* list = EngListCreate(nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->first, nullptr);
    EXPECT_EQ(EngListLock(list, kLockExclusive), 0);
    EXPECT_EQ(list->Release(1), 0) << "its release drops the lock";
    EXPECT_EQ(list->lockMode, kListUnlocked);
    // The engine allocated this list, so it goes back through EngListDestroy and is not deleted
    // here.
    EngListDestroy(list, 1);
}

// 0x80 to 0x9F become 0x90, so one filter value covers note-ons and note-offs. 0xA0 to 0xEF lose
// their channel, as 0xA5 gives 0xA0, while 0xF0 and 0xFF stay whole. The engine's own kinds pass
// unchanged, and 0x40, which is neither, gives 0.
TEST_F(EventStoreTest, EventKindsFilterNotesTogetherAndChannelMessagesByTheirHighNibble)
{
    struct Case {
        uint8_t status;
        uint8_t kind;
    };
    const Case cases[] = { { 0x80, 0x90 }, { 0x8F, 0x90 }, { 0x93, 0x90 }, { 0xA5, 0xA0 }, { 0xB0, 0xB0 },
        { 0xC1, 0xC0 }, { 0xDF, 0xD0 }, { 0xE2, 0xE0 }, { 0xF0, 0xF0 }, { 0xFF, 0xFF }, { EK_TEMPO, EK_TEMPO },
        { EK_METER, EK_METER }, { EK_KEY, EK_KEY }, { EK_END, EK_END }, { 7, 7 }, { 0, 0 }, { 0x40, 0 } };
    EventBlock block;
    Event slot[2];
    block.events = slot;
    // A count of 2 makes slot 1 the end marker, so the slot under the cursor is an event slot
    // whatever status the case puts in it.
    block.count = 2;
    EventCursor cursor;
    cursor.block = &block;
    cursor.current = slot;
    for (const Case& c : cases) {
        slot[0].status = c.status;
        EXPECT_EQ(EngEventKind(&cursor), c.kind) << int(c.status);
    }
}

TEST_F(EventStoreTest, AListHeaderImageHoldsNoPointersAndRestoresOnlyTheLock)
{
    Editor editor;
    HFILE file = _lcreat("C:\\HEADER.BIN", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(EngListWriteHeader(&editor.list, file), 15);
    _lclose(file);
    const std::vector<uint8_t> expected { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0 };
    file = _lopen("C:\\HEADER.BIN", 0);
    uint8_t image[16] = {};
    // Asking for 16 bytes and getting 15 shows that nothing follows the header in the file.
    EXPECT_EQ(_lread(file, image, 16), 15);
    EXPECT_EQ(std::vector<uint8_t>(image, image + 15), expected);
    _lclose(file);

    TestList other;
    EventBlock* first = other.first;
    file = _lopen("C:\\HEADER.BIN", 0);
    EXPECT_EQ(EngListReadHeader(&other, file), 0);
    _lclose(file);
    // The list keeps its own first block; the lock count and mode are what it takes from the
    // image.
    EXPECT_EQ(other.first, first);
    EXPECT_EQ(other.lockCount, 1);
    EXPECT_EQ(other.lockMode, kLockExclusive);
}

TEST_F(EventStoreTest, AShortOrMeaninglessListHeaderIsRefused)
{
    struct Case {
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        { { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0 } }, // 14 bytes
        { { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, 0 } }, // no such mode
        { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 } }, // a mode without a lock
    };
    for (const Case& c : cases) {
        HFILE file = _lcreat("C:\\BAD.BIN", 0);
        ASSERT_EQ(_lwrite(file, c.bytes.data(), static_cast<UINT>(c.bytes.size())), c.bytes.size());
        _lclose(file);
        // A new list for each case, so that a lock wrongly taken from one header cannot affect the
        // next.
        TestList list;
        file = _lopen("C:\\BAD.BIN", 0);
        EXPECT_EQ(EngListReadHeader(&list, file), 1);
        _lclose(file);
        // A refused header must leave the list unlocked, as it was before the read.
        EXPECT_EQ(list.lockCount, 0);
        EXPECT_EQ(list.lockMode, kListUnlocked);
    }
}

} // namespace
