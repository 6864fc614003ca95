/*
 * Plays a track's events through a play state and checks the order in which notes and their
 * note-offs come out. The state holds one event ahead and a queue of pending note-offs that starts
 * at head, and the earlier of the two is taken each time. While attached it keeps a shared lock on
 * the list, so the state is deleted before the list.
 */
#include "CoreTest.h"
#include "StoredEvents.h"

#include "engine/TrackPlayState.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"

#include "engine/PlayerSteps.h"

#include <tuple>
#include <vector>

namespace {

using Item = std::tuple<uint32_t, uint8_t, uint8_t>; // clock, status, note

class TrackPlayStateTest : public CoreTest {
protected:
    void TearDown() override
    {
        delete m_state;
        delete m_list;
        CoreTest::TearDown();
    }

    TrackEventList* MakeList(const std::vector<TimedEvent>& events)
    {
        m_list = SequencerList::Create<TrackEventList>();
        EventCursor cursor;
        EXPECT_EQ(EngCursorAttach(&cursor, m_list, kLockExclusive), 0);
        for (const TimedEvent& event : events)
            EXPECT_EQ(EngInsertInOrder(&cursor, &event), 0);
        DetachCursor(cursor, 0);
        return m_list;
    }

    // Everything the state hands out, note-offs included, in the order the song writer takes it.
    std::vector<Item> Play(const std::vector<TimedEvent>& events, uint8_t channel = kKeepChannel, int16_t transpose = 0)
    {
        m_state = TrackPlayState::Create();
        m_state->channel = channel;
        m_state->transpose = transpose;
        m_state->Attach(MakeList(events), 0);
        // Attach loads the first event without queuing its note-off, so that is done here; for
        // later events LoadNextEvent sees to it.
        engine::ScheduleNoteOff(*m_state);
        std::vector<Item> items;
        for (;;) {
            const uint32_t next = m_state->next.time;
            // A note-off due at the same clock as the next event goes first. This test also comes
            // before the one for exhaustion, so pending note-offs are drained before the loop
            // returns.
            if (m_state->head >= 0 && next >= m_state->slots[m_state->head].due) {
                uint32_t due = 0;
                PlayerMessage noteOff;
                engine::PopPending(*m_state, due, noteOff);
                items.emplace_back(due, noteOff.status, noteOff.data1);
            } else if (next == engine::kTrackExhausted) {
                return items;
            } else {
                items.emplace_back(next, m_state->next.status, m_state->next.data1);
                engine::LoadNextEvent(*m_state);
            }
        }
    }

    TrackEventList* m_list = nullptr;
    TrackPlayState* m_state = nullptr;
};

TimedEvent Note(uint32_t clock, uint8_t note, uint16_t duration)
{
    return TimedEvent { note, 100, 64, duration, 0x90, clock };
}

TEST_F(TrackPlayStateTest, NoteOffsOfEqualDueTimeGoBeforeTheHeadButAfterOthers)
{
    // The due times are 10, 21, 21 and 10. Note 4 equals the head, note 1, and goes before it;
    // note 3 equals note 2, which is not the head, and goes after it.
    const std::vector<Item> expected { { 0, 0x90, 1 }, { 1, 0x90, 2 }, { 2, 0x90, 3 }, { 3, 0x90, 4 }, { 10, 0x80, 4 },
        { 10, 0x80, 1 }, { 21, 0x80, 2 }, { 21, 0x80, 3 } };
    EXPECT_EQ(Play({ Note(0, 1, 10), Note(1, 2, 20), Note(2, 3, 19), Note(3, 4, 7) }), expected);
}

TEST_F(TrackPlayStateTest, ChannelAndTransposeApplyToTheNotesAndTheirNoteOffs)
{
    // 120 + 12 would be 132, above the highest MIDI note 127, and 120 comes out. Controller number
    // 7 is not transposed but does take the channel, and a duration of 0 ends the note at clock 1.
    const std::vector<Item> expected { { 0, 0x99, 120 }, { 0, 0xB9, 7 }, { 1, 0x89, 120 } };
    EXPECT_EQ(Play({ Note(0, 120, 0), TimedEvent { 7, 80, 0, 0, 0xB0, 0 } }, 9, 12), expected);
}

TEST_F(TrackPlayStateTest, MoreThan254SoundingNotesOverflow)
{
    std::vector<TimedEvent> notes;
    for (uint32_t i = 0; i < 256; ++i)
        notes.push_back(Note(i, static_cast<uint8_t>(i % 128), 1000));
    // No note ends before clock 1000, so all 256 sound together: 254 get a note-off and two do
    // not.
    EXPECT_EQ(Play(notes).size(), 256u + 254u);
    EXPECT_EQ(m_state->overflow, kOverflowed);
}

TEST_F(TrackPlayStateTest, AttachAtAClockLoadsTheFirstEventFromThere)
{
    m_state = TrackPlayState::Create();
    m_state->Attach(MakeList({ Note(0, 60, 10), Note(100, 62, 10), Note(200, 64, 10) }), 150);
    EXPECT_EQ(m_state->next.time, 200u);
    EXPECT_EQ(m_state->next.data1, 64);
    EXPECT_EQ(m_list->lockMode, kLockShared);
    delete m_state;
    // Cleared so that TearDown does not delete the state again.
    m_state = nullptr;
    EXPECT_EQ(m_list->lockMode, kListUnlocked) << "the state gives its lock back";
}

TEST_F(TrackPlayStateTest, NullListIsExhaustedAtOnce)
{
    m_state = TrackPlayState::Create();
    m_state->Attach(nullptr, 0);
    EXPECT_EQ(m_state->next.time, engine::kTrackExhausted);
    EXPECT_LT(m_state->head, 0);
}

} // namespace
