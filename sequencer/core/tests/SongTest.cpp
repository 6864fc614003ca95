/*
 * Checks what a song holds when it is created, reset, measured, or built while memory runs out.
 * The constructor and Reset both read the INI file, so a test has to write its settings before
 * either runs. GiveNote puts notes into tracks, ComputeLength turns the latest note end into a
 * length on a bar line, and GetEndBar gives the bar that starts there. The allocation tests make
 * parts of the song come back null and require the same calls to work on what is left.
 */
#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/MetronomeConfig.h"
#include "engine/TempoOffset.h"
#include "engine/ThruConfig.h"
#include "platform/AllocationFaults.h"

#include <new>
#include <ostream>

namespace {

using platform::testing::FailAllocationsFrom;
using platform::testing::FailNthAllocation;

// Gives the track a list holding one note-on of the given duration.
void GiveNote(Song& song, int16_t index, uint32_t clock, uint16_t duration)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(song.tracks->NewTrack(index, false));
    Track* track = song.tracks->At(index);
    track->events = SequencerList::Create<TrackEventList>();
    ASSERT_NE(track->events, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, track->events, kLockExclusive), 0);
    TimedEvent note;
    note.status = 0x90;
    note.data1 = 60;
    note.data2 = 100;
    // A note's duration is kept in the extra field, so its end is time + extra.
    note.extra = duration;
    note.time = clock;
    ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
    DetachCursor(cursor, 0);
}

using SongTest = CoreTest;

TEST_F(SongTest, NewSongFromAnEmptyIniFile)
{
    Song& song = TheSong();
    EXPECT_EQ(song.ppq, 192);
    EXPECT_EQ(song.length, 0u);
    EXPECT_EQ(song.firstBar, 1);
    EXPECT_EQ(song.modified, 0);
    EXPECT_EQ(song.transport.flags, TS_STOPPED);
    EXPECT_EQ(song.transport.followTempoMap, 1);
    EXPECT_EQ(*song.transport.position, (BarBeatTick { 1, 1, 0 }));
    EXPECT_EQ(song.transport.end, kNoEnd);
    EXPECT_EQ(song.transport.tempo, 500000u);
    ASSERT_NE(song.meterList, nullptr);
    EXPECT_EQ(EventsOf(song.meterList), (std::vector<StoredEvent> { { 0, EK_METER, 4, 2, 4, 1 } }));
    ASSERT_NE(song.keyList, nullptr);
    EXPECT_EQ(EventsOf(song.keyList), (std::vector<StoredEvent> { { 0, EK_KEY, 0, 0, 1, 0 } }));
    ASSERT_NE(song.tempoMap, nullptr);
    // Even an unedited map has two entries: the starting tempo and an end entry at kEndClock.
    EXPECT_EQ(song.tempoMap->count, 2);
    EXPECT_EQ(song.tempoMap->capacity, 5);
    EXPECT_EQ(song.tempoMap->cursorSlots, 10);
    EXPECT_EQ(song.tempoMap->entries[0].tempo, 500000u);
    EXPECT_EQ(song.tempoMap->entries[1].clock, kEndClock);
    EXPECT_EQ(song.tempoMap->entries[1].realTime, kEndRealTime);
    ASSERT_NE(song.tempoOffset, nullptr);
    EXPECT_EQ(song.tempoOffset->BeatsPerMinute(), 0);
    ASSERT_NE(song.tracks, nullptr);
    EXPECT_EQ(song.tracks->capacity, 1000);
    // -1 means that no track exists yet; the capacity of 1000 is only room for them.
    EXPECT_EQ(song.tracks->highest, -1);
    EXPECT_EQ(song.tracks->portCount, 1);
    const ChannelSetting* setting = song.tracks->SettingsOf(0, 15);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->program, 0);
    EXPECT_EQ(setting->volume, 100);
    EXPECT_EQ(setting->pan, 255);
    ASSERT_NE(song.metronome, nullptr);
    EXPECT_EQ(song.metronome->enabled, 0);
    EXPECT_EQ(song.metronome->downbeatFrequency, 500);
    EXPECT_EQ(song.metronome->beatFrequency, 400);
    EXPECT_EQ(song.metronome->downbeatLength, 15);
    EXPECT_EQ(song.metronome->beatLength, 15);
    EXPECT_EQ(song.metronome->saveSettings, 1);
    const ThruConfig* thru = song.metronome->thru;
    ASSERT_NE(thru, nullptr);
    EXPECT_EQ(thru->enabled, 1);
    EXPECT_EQ(thru->poolSize, 64);
    ASSERT_NE(thru->heldNotes, nullptr);
    // The last of the 64 slots is looked at, so the pool must have its full size and start out
    // cleared.
    EXPECT_EQ(thru->heldNotes[63], 0);
    EXPECT_EQ(thru->port, 0);
    EXPECT_EQ(thru->followedTrack, 0);
    EXPECT_EQ(thru->transpose, 0);
    EXPECT_EQ(thru->nextSlot, 0);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(SongTest, SettingsShapeANewSong)
{
    WriteKesmoIni(m_desktop,
        "[Options]\r\nppq=480\r\nMaxTracks=20000\r\nMetronome=1\r\n[Metro]\r\nddur=30\r\nudur=10\r\n"
        "[Thru]\r\nMidiThru=0\r\nThruPoolSize=8\r\nDefPort=2\r\nDefFollowTrack=5\r\n");
    Song* song = new Song();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->ppq, 480);
    // The 20000 asked for in the file is cut down to the largest capacity allowed.
    EXPECT_EQ(song->tracks->capacity, kMaxTrackCapacity);
    EXPECT_EQ(song->metronome->enabled, 1);
    EXPECT_EQ(song->metronome->downbeatLength, 30);
    EXPECT_EQ(song->metronome->beatLength, 10);
    EXPECT_EQ(song->metronome->thru->enabled, 0);
    EXPECT_EQ(song->metronome->thru->poolSize, 8);
    EXPECT_EQ(song->metronome->thru->port, 2);
    EXPECT_EQ(song->metronome->thru->followedTrack, 5);
    delete song;
}

TEST_F(SongTest, ResolutionOfZeroFallsBackToTheDefault)
{
    WriteKesmoIni(m_desktop, "[Options]\r\nppq=0\r\n");
    // Reset reads the resolution again, and a stored 0 is replaced by 192 instead of being used.
    TheSong().Reset();
    EXPECT_EQ(TheSong().ppq, 192);
}

// A note and the song length it should lead to, with endBar as the bar that starts at that length.
struct LengthCase {
    uint32_t noteClock;
    uint16_t duration;
    uint32_t length;
    uint16_t endBar;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << "note at " << c.noteClock << " for " << c.duration;
}

class SongLengthTest : public CoreTest, public ::testing::WithParamInterface<LengthCase> { };

TEST_P(SongLengthTest, EndsOnTheBarLineAfterTheLatestEnd)
{
    const LengthCase& c = GetParam();
    Song& song = TheSong();
    // This note ends at clock 10, so the one on track 3 decides the length in all cases but the
    // last, where both end together. Tracks 1 and 2 are left without notes.
    GiveNote(song, 0, 0, 10);
    GiveNote(song, 3, c.noteClock, c.duration);
    song.ComputeLength();
    EXPECT_EQ(song.length, c.length);
    EXPECT_EQ(song.GetEndBar(), c.endBar);
}

// The length is the end of the 768-clock bar that holds the note's end clock. 1000 + 536 = 1536 is
// already the first clock of bar 3, so the song runs to 2304; 700 + 67 = 767 is still in bar 1 and
// gives 768.
INSTANTIATE_TEST_SUITE_P(Lengths, SongLengthTest,
    ::testing::Values(LengthCase { 1000, 536, 2304, 4 }, // ends exactly at the end of bar 2: one more bar
        LengthCase { 1000, 537, 2304, 4 }, // ends one clock into bar 3
        LengthCase { 700, 67, 768, 2 }, // ends inside bar 1
        LengthCase { 0, 10, 768, 2 }));

TEST_F(SongTest, TracksWithoutEventsHaveNoLength)
{
    Song& song = TheSong();
    ASSERT_TRUE(song.tracks->NewTrack(0, false));
    ASSERT_TRUE(song.tracks->SetName(1, "Bass", false));
    song.ComputeLength();
    // Without a note there is nothing to round up, so the length stays 0, where even a 10-clock
    // note would give a whole bar.
    EXPECT_EQ(song.length, 0u);
    EXPECT_EQ(song.GetEndBar(), 1);
}

TEST_F(SongTest, ResetTakesTheCurrentResolutionAndKeepsTheTransportFlags)
{
    Song& song = TheSong();
    GiveNote(song, 0, 0, 10);
    song.tempoOffset->SetBeatsPerMinute(10);
    song.transport.flags = TS_STOPPED | TS_AT_END;
    song.transport.clock = 5000;
    song.transport.tempo = 300000;
    song.transport.followTempoMap = 0;
    song.modified = 1;
    song.length = 768;
    ASSERT_TRUE(song.tempoMap->SetTempo(768, 400000, false, song));
    // Kept to show that Reset sets the same offset object back to 0 and does not replace it.
    const TempoOffset* offset = song.tempoOffset;
    WriteKesmoIni(m_desktop, "[Options]\r\nppq=96\r\n");

    song.Reset();

    EXPECT_EQ(song.ppq, 96);
    EXPECT_EQ(song.tempoOffset, offset);
    EXPECT_EQ(song.tempoOffset->BeatsPerMinute(), 0);
    // The flags and followTempoMap survive the reset, while the clock and tempo next to them
    // return to their starting values.
    EXPECT_EQ(song.transport.flags, TS_STOPPED | TS_AT_END);
    EXPECT_EQ(song.transport.followTempoMap, 0);
    EXPECT_EQ(song.transport.clock, 0u);
    EXPECT_EQ(song.transport.tempo, 500000u);
    EXPECT_EQ(song.modified, 0);
    EXPECT_EQ(song.length, 0u);
    EXPECT_EQ(song.tracks->highest, -1);
    // The tempo change at 768 is gone: only the starting tempo and the end entry remain.
    EXPECT_EQ(song.tempoMap->count, 2);
    EXPECT_EQ(EventsOf(song.meterList).size(), 1u);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(SongTest, NewSongWithEveryAllocationFailingShowsTheOutOfMemoryBoxOnce)
{
    // The storage is taken before the faults begin, so the song object exists and only the
    // allocations for its parts fail.
    void* storage = EngineAllocZeroed(sizeof(Song));
    ASSERT_NE(storage, nullptr);
    FailAllocationsFrom(1);
    Song* song = new (storage) Song();
    // These calls run on a song without tracks or meters and have to cope with the null pointers.
    song->ComputeLength();
    EXPECT_EQ(song->GetEndBar(), 1);
    song->Reset();
    platform::testing::ResetAllocationFaults();

    EXPECT_EQ(song->tracks, nullptr);
    EXPECT_EQ(song->tempoMap, nullptr);
    EXPECT_EQ(song->meterList, nullptr);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u); // one for the new song, one for its reset
    const auto& box = m_desktop.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Not enough memory to perform operation.\nTry closing other applications.");
    EXPECT_EQ(box.caption, "MIDI Kesmotron");
    EXPECT_EQ(box.style, 0x1010);
    EXPECT_EQ(box.owner, m_mainWindow);
    // The song was built in storage it does not own, so the destructor is called by hand and the
    // storage is freed separately.
    song->~Song();
    EngineFree(storage);
}

TEST_F(SongTest, AnyOneFailedAllocationLeavesAUsableSong)
{
    void* storage = EngineAllocZeroed(sizeof(Song));
    ASSERT_NE(storage, nullptr);
    // Restarts the count, so that attempts holds just the allocations of one undisturbed
    // construction.
    platform::testing::ResetAllocationFaults();
    Song* song = new (storage) Song();
    const unsigned attempts = platform::testing::AllocationAttempts();
    song->~Song();
    // Guards against a count near zero, with which the loop below would check almost nothing.
    ASSERT_GT(attempts, 5u);
    // Each round fails a single allocation, the nth, and builds a new song in the same storage.
    // The destructor at the end of the round must run before the storage is used again.
    for (unsigned n = 1; n <= attempts; ++n) {
        SCOPED_TRACE(n);
        const size_t boxesBefore = m_desktop.MessageBoxes().size();
        FailNthAllocation(n);
        song = new (storage) Song();
        platform::testing::ResetAllocationFaults();
        // A failed allocation need not leave a part missing, and then no box is expected. The null
        // checks come first in the chain, so poolSize is read only when metronome and thru exist;
        // a poolSize of 0 also counts as a missing part.
        const bool partMissing = !song->tracks || !song->meterList || !song->tempoMap || !song->keyList
            || !song->metronome || !song->metronome->thru || !song->tempoOffset || song->metronome->thru->poolSize == 0;
        // Boxes add up over the rounds, so only the difference from the start of this round
        // counts.
        EXPECT_EQ(m_desktop.MessageBoxes().size(), boxesBefore + (partMissing ? 1 : 0));
        song->ComputeLength();
        EXPECT_GE(song->GetEndBar(), 1);
        if (song->tracks) {
            EXPECT_TRUE(song->tracks->NewTrack(0, false));
        }
        // Memory is available again here, so the reset runs on a song that may still have null
        // parts.
        song->Reset();
        song->~Song();
    }
    EngineFree(storage);
}

} // namespace
