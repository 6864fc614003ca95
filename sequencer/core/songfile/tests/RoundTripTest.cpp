/*
 * Checks that a song survives being saved and loaded in each of the three formats. BuildSong fills
 * the song, ExpectStable saves, loads and saves again and demands identical bytes, and summaries
 * of the notes and tempos are compared on the way. The own format has to give back the song as it
 * was stored, while a standard file has the track transposes and the tempo offset worked into its
 * notes and tempos.
 */
#include "SongFileTest.h"

#include "sequencer/host/SongSummary.h"

#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/TempoOffset.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument, so it stands outside the unnamed
// namespace. The byte fields are turned into int because a stream would print them as characters.
void PrintTo(const SummaryNote& note, std::ostream* out)
{
    *out << "{track " << note.track << ", channel " << int { note.channel } << ", note " << int { note.note }
         << ", velocity " << int { note.velocity } << ", start " << note.start << ", duration " << note.duration << "}";
}

namespace {

class RoundTripTest : public SongFileTest {
protected:
    void SetUp() override
    {
        SongFileTest::SetUp();
        NewSong();
    }

    // Two tracks with channels, transposes, a second tempo and a note longer than a block's span. No
    // note has duration 0, which a file gives back as 1.
    void BuildSong()
    {
        TrackTable& tracks = *TheSong().tracks;
        TheSong().tempoOffset->SetBeatsPerMinute(-20);
        ASSERT_TRUE(TheSong().tempoMap->SetTempo(3000, 300000, false, TheSong()));
        // The gap between slots 0 and 3 shows whether a format copes with unused slots.
        for (int16_t index : { 0, 3 }) {
            ASSERT_TRUE(tracks.NewTrack(index, false));
            ASSERT_TRUE(tracks.SetName(index, index == 0 ? "Piano" : "Drums", false));
            Track& track = *tracks.At(index);
            track.channel = index == 0 ? 0 : 9;
            track.transpose = index == 0 ? 7 : 0;
            TrackEventList* list = SequencerList::Create<TrackEventList>();
            ASSERT_NE(list, nullptr);
            EventCursor cursor;
            ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
            for (uint32_t i = 0; i < 200; ++i) {
                // The numbers are chosen so that the notes can be told apart after a reload.
                // Velocities run from 1 to 127, as a note-on of velocity 0 would read as a
                // note-off. Durations run from 1 to 500, while the same note number returns only
                // after 90 steps of 48 clocks, which is 4320, so no two notes of one number
                // overlap.
                const TimedEvent note { static_cast<uint8_t>(30 + i % 90), static_cast<uint8_t>(1 + i % 127),
                    static_cast<uint8_t>(i % 128), static_cast<uint16_t>(1 + i * 37 % 500),
                    track.channel == 9 ? uint8_t { 0x99 } : uint8_t { 0x90 }, i * 48 };
                ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
            }
            // Number 20 is used by no other note of the track. It starts after the last of the
            // others, which begins at 199 * 48 = 9552, so the list is filled in clock order.
            const TimedEvent longNote { 20, 100, 64, 65000, static_cast<uint8_t>(0x90 | track.channel), 10000 };
            ASSERT_EQ(EngInsertInOrder(&cursor, &longNote), 0);
            // The cursor lets go of the list before the track gets it.
            DetachCursor(cursor, 0);
            track.events = list;
        }
        *tracks.SettingsOf(0, 0) = ChannelSetting { 1, 110, 64 };
    }

    // Writes, reads back and writes again; both files must be the same.
    void ExpectStable(uint8_t saveFormat)
    {
        const Bytes first = SaveBytes(saveFormat);
        ASSERT_EQ(LoadBytes(first), LOAD_OK);
        // The summary is taken from the song as loaded, not as built, because a standard file
        // changes notes and tempos on the first save. From then on nothing may change any more.
        const SongSummary read = Summarize(TheSong());
        const Bytes second = SaveBytes(saveFormat);
        EXPECT_EQ(first, second);
        ASSERT_EQ(LoadBytes(second), LOAD_OK);
        EXPECT_EQ(Summarize(TheSong()).notes, read.notes);
        EXPECT_EQ(Summarize(TheSong()).tempos, read.tempos);
    }
};

TEST_F(RoundTripTest, StandardFileIsWrittenAgainTheSame)
{
    BuildSong();
    ExpectStable(kFormatStandard);
}

TEST_F(RoundTripTest, RiffFileIsWrittenAgainTheSame)
{
    BuildSong();
    ExpectStable(kFormatRiff);
}

TEST_F(RoundTripTest, OwnFileKeepsEveryNoteAsStored)
{
    BuildSong();
    // Has to be taken before ExpectStable, which leaves the reloaded song in place of the one
    // built.
    const SongSummary before = Summarize(TheSong());
    ExpectStable(kFormatOwn);
    const SongSummary after = Summarize(TheSong());
    EXPECT_EQ(after.notes, before.notes);
    EXPECT_EQ(after.tempos, before.tempos);
    EXPECT_EQ(TheSong().tempoOffset->BeatsPerMinute(), -20);
    EXPECT_EQ(TheSong().tracks->At(0)->transpose, 7);
}

TEST_F(RoundTripTest, StandardFileBakesTransposeAndOffset)
{
    BuildSong();
    const SongSummary before = Summarize(TheSong());
    ASSERT_EQ(LoadBytes(SaveBytes(kFormatStandard)), LOAD_OK);
    const SongSummary after = Summarize(TheSong());
    ASSERT_EQ(after.notes.size(), before.notes.size());
    for (size_t i = 0; i < before.notes.size(); ++i) {
        const SummaryNote& note = before.notes[i];
        // Only track 0 has a transpose, so its notes come back 7 higher, passed through FoldNote,
        // and those of track 3 unchanged.
        EXPECT_EQ(after.notes[i].note, note.track == 0 ? engine::FoldNote(note.note + 7) : note.note) << i;
        EXPECT_EQ(after.notes[i].duration, note.duration) << i;
    }
    // The offset is now part of the tempos; if it were kept as well, it would count twice.
    EXPECT_EQ(TheSong().tempoOffset->BeatsPerMinute(), 0);
    // 300000 microseconds a quarter is 200 beats a minute, and the offset of -20 makes it 180. The
    // quotient is -6000000 / 180 = -33333, so the expected tempo is 300000 + 33333 = 333333.
    EXPECT_EQ(after.tempos.at(1).microseconds, 300000u - 300000 * -20 / (200 - 20));
}

} // namespace
