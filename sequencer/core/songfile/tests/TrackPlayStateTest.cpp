/*
 * Checks how stored events become a stream of messages for the writer: notes are folded into the
 * MIDI range, channel and transpose are applied, and note-offs wait in a queue sorted by due time.
 * Play attaches a list of events to a state, and Drain then merges the next event with the head of
 * the queue until both run out.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/TrackPlayState.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"

#include <memory>
#include <utility>

namespace {

struct FoldCase {
    int note;
    uint8_t folded;
};

class FoldNoteTest : public testing::TestWithParam<FoldCase> { };

TEST_P(FoldNoteTest, FoldsByWholeOctaves)
{
    EXPECT_EQ(FoldNote(GetParam().note), GetParam().folded);
}

// Folding moves by 12 only until the note is in range: 140 goes to 128 and then 116, and -13 to -1
// and then 11.
INSTANTIATE_TEST_SUITE_P(Notes, FoldNoteTest,
    testing::Values(FoldCase { 60, 60 }, FoldCase { 127, 127 }, FoldCase { 128, 116 }, FoldCase { 130, 118 },
        FoldCase { 140, 116 }, FoldCase { 0, 0 }, FoldCase { -1, 11 }, FoldCase { -12, 0 }, FoldCase { -13, 11 }),
    [](const testing::TestParamInfo<FoldCase>& info) {
        // Test names may not hold a minus sign, so -12 becomes "minus12".
        return (info.param.note < 0 ? "minus" + std::to_string(-info.param.note) : std::to_string(info.param.note));
    });

class TrackPlayStateTest : public SongFileTest {
protected:
    void TearDown() override
    {
        delete m_state;
        delete m_list;
        SongFileTest::TearDown();
    }

    // Channel and transpose are set before Attach, which already loads the first event. That
    // event's note-off is scheduled by hand; LoadNext does it for later ones. Call this once per
    // test, since TearDown deletes just the last list and state.
    TrackPlayState& Play(const std::vector<TimedEvent>& events, uint8_t channel = kKeepChannel, int16_t transpose = 0)
    {
        m_list = SequencerList::Create<TrackEventList>();
        EventCursor cursor;
        EXPECT_EQ(EngCursorAttach(&cursor, m_list, kLockExclusive), 0);
        for (const TimedEvent& event : events)
            EXPECT_EQ(EngInsertInOrder(&cursor, &event), 0);
        DetachCursor(cursor, 0);
        m_state = TrackPlayState::Create();
        m_state->channel = channel;
        m_state->transpose = transpose;
        m_state->Attach(m_list, 0);
        m_state->ScheduleNoteOff();
        return *m_state;
    }

    // (clock, status, note) of everything the state hands out, note-offs included, as the writer
    // takes them.
    std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> Drain(TrackPlayState& state)
    {
        std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> items;
        for (;;) {
            const bool exhausted = state.next.time == kExhausted;
            // At equal clocks the note-off goes first, so a repeated note is not cut off by the
            // end of the one before. Once the events are exhausted, the remaining note-offs still
            // come out.
            if (state.HasPending() && (exhausted || state.next.time >= state.Head().due)) {
                items.emplace_back(state.Head().due, state.Head().status, state.Head().note);
                state.DropHead();
            } else if (exhausted) {
                return items;
            } else {
                items.emplace_back(state.next.time, state.next.status, state.next.data1);
                state.LoadNext();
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
    TrackPlayState& state = Play({ Note(0, 1, 10), Note(1, 2, 20), Note(2, 3, 19), Note(3, 4, 7) });
    using Item = std::tuple<uint32_t, uint8_t, uint8_t>;
    // Note 4 is due at 3 + 7 = 10, like note 1 at the head, and goes before it. Note 3 is due at 2
    // + 19 = 21, like note 2, which is not the head, and goes after it.
    const std::vector<Item> expected { { 0, 0x90, 1 }, { 1, 0x90, 2 }, { 2, 0x90, 3 }, { 3, 0x90, 4 }, { 10, 0x80, 4 },
        { 10, 0x80, 1 }, { 21, 0x80, 2 }, { 21, 0x80, 3 } };
    EXPECT_EQ(Drain(state), expected);
}

TEST_F(TrackPlayStateTest, ChannelAndTransposeApplyToTheNotesAndTheirNoteOffs)
{
    TrackPlayState& state = Play({ Note(0, 120, 0), TimedEvent { 7, 80, 0, 0, 0xB0, 0 } }, 9, 12);
    using Item = std::tuple<uint32_t, uint8_t, uint8_t>;
    // 120 + 12 = 132 folds back to 120, while controller number 7 is not transposed. A duration of
    // 0 still puts the note-off one clock later.
    const std::vector<Item> expected { { 0, 0x99, 120 }, { 0, 0xB9, 7 }, { 1, 0x89, 120 } };
    EXPECT_EQ(Drain(state), expected);
}

TEST_F(TrackPlayStateTest, MoreThan254SoundingNotesOverflow)
{
    std::vector<TimedEvent> notes;
    for (uint32_t i = 0; i < 256; ++i)
        notes.push_back(Note(i, static_cast<uint8_t>(i % 128), 1000));
    TrackPlayState& state = Play(notes);
    const auto items = Drain(state);
    EXPECT_EQ(state.overflow, kOverflowed);
    // No note-off is due before clock 1000, so all 256 notes start first; 254 note-offs are held
    // and two notes get none.
    EXPECT_EQ(items.size(), 256u + 254u);
}

TEST_F(TrackPlayStateTest, NullListIsExhaustedAtOnce)
{
    m_state = TrackPlayState::Create();
    m_state->Attach(nullptr, 0);
    EXPECT_EQ(m_state->next.time, kExhausted);
    EXPECT_FALSE(m_state->HasPending());
}

} // namespace
