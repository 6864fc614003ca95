/*
 * Checks how a recorded take turns held notes into stored notes with durations. Buffer creates the
 * recorder, HoldNote adds a note-on that waits for its end, EngPairNoteOff closes a note, and
 * Finish ends what still waits and hands over the list. HoldNote and Finish need Buffer to have
 * run first. A successful Finish makes the test the owner of the take, while a failed one leaves
 * it with the buffer.
 */
#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/core/TrackEventList.h"

#include "engine/RecordBuffer.h"
#include "platform/AllocationFaults.h"

namespace {

class RecordBufferTest : public CoreTest {
protected:
    void TearDown() override
    {
        delete m_buffer;
        delete m_take;
        CoreTest::TearDown();
    }

    RecordBuffer& Buffer(uint32_t start = 0)
    {
        // The old pointer is overwritten, so a test that calls this twice has to delete the
        // earlier buffer itself.
        m_buffer = RecordBuffer::Create(start);
        return *m_buffer;
    }

    // Appends a note-on at the clock and lets it wait for its note-off, as the song reader does.
    void HoldNote(uint32_t clock, uint8_t note)
    {
        RecordBuffer& buffer = *m_buffer;
        buffer.current = clock;
        const TimedEvent event { note, 100, 64, 0, 0x90, clock };
        ASSERT_EQ(EngInsertEvent(&buffer.takeCursor, &event), 0);
        // The insert leaves the cursor just past the new event, so current - 1 points at the note
        // that waits.
        buffer.pending[buffer.pendingCount++] = RecordBuffer::PendingNote { buffer.takeCursor.current - 1, clock };
    }

    std::vector<StoredEvent> Finish(uint32_t end = RecordBuffer::kCurrentClock)
    {
        m_take = m_buffer->Finish(end);
        return EventsOf(m_take);
    }

    RecordBuffer* m_buffer = nullptr;
    TrackEventList* m_take = nullptr;
};

TEST_F(RecordBufferTest, NotesStillHeldEndAtTheEndClock)
{
    Buffer();
    HoldNote(5, 60);
    HoldNote(20, 62);
    // The durations are 200 - 5 = 195 and 200 - 20 = 180. The 64 from HoldNote stays, as no
    // note-off supplied a release velocity.
    EXPECT_EQ(
        Finish(200), (std::vector<StoredEvent> { { 5, 0x90, 60, 100, 64, 195 }, { 20, 0x90, 62, 100, 64, 180 } }));
}

TEST_F(RecordBufferTest, CurrentClockEndsThemWhenNoEndIsGiven)
{
    Buffer();
    HoldNote(5, 60);
    m_buffer->current = 50;
    EXPECT_EQ(Finish(), (std::vector<StoredEvent> { { 5, 0x90, 60, 100, 64, 45 } }));
}

TEST_F(RecordBufferTest, LoneNoteOffsAreMergedIntoTheTakeAtTheStart)
{
    RecordBuffer& buffer = Buffer(100);
    HoldNote(100, 60);
    buffer.current = 150;
    // No held note matches channel nibble 3 and note 50, so the note counts from the take's start:
    // 150 - 100 = 50 clocks, with velocity 100 and the note-off's 45 as release.
    const uint8_t noteOff[] = { 0x83, 50, 45 };
    EXPECT_EQ(EngPairNoteOff(&buffer, noteOff), 0);
    EXPECT_EQ(
        Finish(160), (std::vector<StoredEvent> { { 100, 0x90, 60, 100, 64, 60 }, { 100, 0x93, 50, 100, 45, 50 } }));
}

TEST_F(RecordBufferTest, ANoteLongerThanADurationHoldsKeepsTheLongestInsteadOfWrapping)
{
    // Paired by a note-off, ended by the take's end, and a lone note-off reaching back to the start.
    struct Case {
        uint32_t end;
        uint16_t duration;
    };
    // 65535 just fits the 16-bit duration. 65536 would wrap to 0 and 200000 to 3392, so both are
    // held at 65535.
    for (const Case c : { Case { 65535, 65535 }, Case { 65536, 65535 }, Case { 200000, 65535 } }) {
        RecordBuffer& buffer = Buffer();
        HoldNote(0, 60);
        HoldNote(0, 62);
        buffer.current = c.end;
        const uint8_t noteOff[] = { 0x80, 60, 40 };
        ASSERT_EQ(EngPairNoteOff(&buffer, noteOff), 0);
        const uint8_t loneNoteOff[] = { 0x80, 64, 40 };
        ASSERT_EQ(EngPairNoteOff(&buffer, loneNoteOff), 0);
        EXPECT_EQ(Finish(c.end), (std::vector<StoredEvent> { { 0, 0x90, 60, 100, 40, c.duration },
                                     { 0, 0x90, 62, 100, 64, c.duration }, { 0, 0x90, 64, 100, 40, c.duration } }))
            << c.end;
        delete m_buffer;
        delete m_take;
        // Cleared so that TearDown does not delete them again after the last round.
        m_buffer = nullptr;
        m_take = nullptr;
    }
}

TEST_F(RecordBufferTest, FailedTakeStaysWithTheBuffer)
{
    RecordBuffer& buffer = Buffer();
    HoldNote(0, 60);
    buffer.failed = 1;
    // m_take stays null here, so the take is deleted once, through the buffer.
    EXPECT_EQ(buffer.Finish(RecordBuffer::kCurrentClock), nullptr);
    EXPECT_NE(buffer.take, nullptr) << "destroyed with the buffer";
}

TEST_F(RecordBufferTest, BufferWithoutItsListsComesBackFailed)
{
    // The second allocation fails, yet Create returns an object, so a caller has to look at failed
    // and not just for null.
    platform::testing::FailNthAllocation(2);
    m_buffer = RecordBuffer::Create(0);
    ASSERT_NE(m_buffer, nullptr);
    EXPECT_TRUE(m_buffer->failed);
}

} // namespace
