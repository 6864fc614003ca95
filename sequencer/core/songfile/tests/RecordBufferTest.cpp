/*
 * Drives a RecordBuffer directly, without a song file. A test sets the buffer's current clock by
 * hand, stores events or pairs note-offs at that clock, then finishes the buffer and compares the
 * take with the expected events. The fixture owns both the buffer and the take.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/RecordBuffer.h"

#include "platform/AllocationFaults.h"

#include <memory>

namespace {

class RecordBufferTest : public SongFileTest {
protected:
    // The buffer and the take go before the base class tears down the engine they were made with.
    // Either pointer may still be null, which delete accepts.
    void TearDown() override
    {
        delete m_buffer;
        delete m_take;
        SongFileTest::TearDown();
    }

    // Call it once in a test: a second call would overwrite the only pointer to the first buffer.
    RecordBuffer& Buffer(uint32_t start = 0)
    {
        m_buffer = RecordBuffer::Create(start);
        return *m_buffer;
    }

    std::vector<StoredEvent> Finish(uint32_t end = RecordBuffer::kCurrentClock)
    {
        m_take = m_buffer->Finish(end);
        return EventsOf(m_take);
    }

    RecordBuffer* m_buffer = nullptr;
    TrackEventList* m_take = nullptr;
};

TEST_F(RecordBufferTest, NoteOffGivesTheNoteItsDurationAndReleaseVelocity)
{
    RecordBuffer& buffer = Buffer();
    buffer.current = 10;
    ASSERT_TRUE(buffer.Store(0x90, 60, 100));
    buffer.current = 34;
    // Clock 34 less clock 10 gives duration 24, and the release velocity 33 comes from the
    // note-off.
    EXPECT_EQ(buffer.PairNoteOff(0x80, 60, 33), 0);
    buffer.current = 40;
    ASSERT_TRUE(buffer.Store(0x90, 62, 90));
    buffer.current = 50;
    // A note-on of velocity 0 is a note-off without a release velocity of its own, so the note
    // gets 64.
    EXPECT_EQ(buffer.PairNoteOff(0x90, 62, 0), 0);
    EXPECT_EQ(Finish(), (std::vector<StoredEvent> { { 10, 0x90, 60, 100, 33, 24 }, { 40, 0x90, 62, 90, 64, 10 } }));
}

TEST_F(RecordBufferTest, NoteOffWithoutNoteOnIsAWholeNoteFromTheStart)
{
    RecordBuffer& buffer = Buffer(100);
    buffer.current = 150;
    // No note 50 is held, so one is made up from the buffer's start at 100 to the current clock
    // 150, with velocity 100 and the channel of the note-off. The song reader, by contrast, drops
    // such a note-off.
    EXPECT_EQ(buffer.PairNoteOff(0x83, 50, 45), 0);
    EXPECT_EQ(Finish(), (std::vector<StoredEvent> { { 100, 0x93, 50, 100, 45, 50 } }));
}

TEST_F(RecordBufferTest, NotesStillHeldEndAtTheEndClock)
{
    RecordBuffer& buffer = Buffer();
    buffer.current = 5;
    ASSERT_TRUE(buffer.Store(0x90, 60, 100));
    buffer.current = 20;
    ASSERT_TRUE(buffer.Store(0xB0, 1, 2));
    // The held note lasts from 5 to 200, so 195 clocks, with release velocity 64. The controller
    // is no note and keeps duration 0.
    EXPECT_EQ(Finish(200), (std::vector<StoredEvent> { { 5, 0x90, 60, 100, 64, 195 }, { 20, 0xB0, 1, 2, 0, 0 } }));
}

TEST_F(RecordBufferTest, The256thHeldNoteFailsTheBuffer)
{
    RecordBuffer& buffer = Buffer();
    for (int i = 0; i < kMaxPendingNotes; ++i)
        ASSERT_TRUE(buffer.Store(0x90, static_cast<uint8_t>(i % 128), 100));
    // The refused store also marks the buffer as failed, and from then on Finish gives no take.
    EXPECT_FALSE(buffer.Store(0x90, 1, 100));
    EXPECT_TRUE(buffer.failed);
    EXPECT_EQ(buffer.Finish(RecordBuffer::kCurrentClock), nullptr) << "a failed take is kept and destroyed with it";
}

TEST_F(RecordBufferTest, BufferWithoutItsListsComesBackFailed)
{
    // Set right before Create, so that no other allocation is counted. The first one, for the
    // buffer itself, succeeds; the caller therefore gets an object marked as failed and not a null
    // pointer, and must look at the flag.
    platform::testing::FailNthAllocation(2);
    m_buffer = RecordBuffer::Create(0);
    ASSERT_NE(m_buffer, nullptr);
    EXPECT_TRUE(m_buffer->failed);
}

} // namespace
