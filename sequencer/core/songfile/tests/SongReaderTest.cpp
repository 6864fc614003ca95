/*
 * Loads small files, built in place or read from fixtures, and checks what the reader leaves in
 * the song: events with their clocks and durations, track names and slots, channel settings,
 * tempos, meters and keys. Stored events are compared whole, in the order clock, status, two data
 * bytes, release velocity and duration; meters and keys use the same fields for their own values.
 * Unless a test says otherwise the song has 192 clocks a quarter and files have the same division,
 * so deltas are clocks and a 4/4 bar is 768 of them.
 */
#include "SongFileTest.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackTable.h"

#include "engine/Song.h"
#include "engine/TempoOffset.h"

#include <string>

namespace {

class SongReaderTest : public SongFileTest {
protected:
    Track* TrackAt(int16_t index) { return TheSong().tracks->At(index); }
    // An empty slot and a track without a name both give "", so tests that need an empty slot look
    // at TrackAt.
    std::string NameOf(int16_t index)
    {
        const Track* track = TrackAt(index);
        return track && track->name ? track->name : "";
    }
    ChannelSetting& Setting(uint8_t channel) { return *TheSong().tracks->SettingsOf(0, channel); }
};

constexpr uint8_t kOn = 0x90;
constexpr uint8_t kOff = 0x80;

TEST_F(SongReaderTest, ARiffFileWithOwnRecordsStaysARiffFile)
{
    const Bytes smf = FixtureBytes("every-own-record.hex");
    const auto size = static_cast<uint32_t>(smf.size());
    // RIFF sizes are stored low byte first, unlike the lengths inside the MIDI data.
    const auto le = [](uint32_t value) {
        return Bytes { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24) };
    };
    // The outer size covers what follows it: 4 bytes of RMID, 4 of the data tag, 4 of its size,
    // and the MIDI data.
    const Bytes riff = Concat({ Bytes { 'R', 'I', 'F', 'F' }, le(size + 12),
        Bytes { 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a' }, le(size), smf });
    ASSERT_EQ(LoadBytes(riff), LOAD_OK);
    // In a plain file the same records make the format kFormatOwn; the RIFF wrapper takes
    // precedence.
    EXPECT_EQ(m_format, kFormatRiff);
    EXPECT_EQ(TheSong().tempoOffset->BeatsPerMinute(), -5) << "the own records are read all the same";
}

TEST_F(SongReaderTest, DivisionAbovePpqCarriesTheRemainderFromEventToEvent)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("rescale-480.hex")), LOAD_OK);
    // At 480 ticks a quarter one tick is 192 / 480 = 0.4 clocks. Rounded down event by event,
    // short deltas would vanish, so the part left over has to be carried until it adds up to a
    // clock.
    const std::vector<StoredEvent> expected { { 0, 0xB0, 1, 0x10, 0, 0 }, { 0, 0xB0, 1, 0x20, 0, 0 },
        { 1, 0xB0, 1, 0x30, 0, 0 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, DivisionBelowPpqStretchesDeltas)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("rescale-96.hex")), LOAD_OK);
    // At 96 ticks a quarter each tick becomes two clocks.
    const std::vector<StoredEvent> expected { { 0, kOn, 60, 100, 64, 2 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, RescaledDeltaThatOutgrows32BitsLandsAtItsClock)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("rescale-wide-delta.hex")), LOAD_OK);
    // The clock itself fits into 32 bits with ease; it is the delta times the resolution, before
    // the division, that needs more.
    const std::vector<StoredEvent> expected { { 10066329, 0xB0, 1, 0x10, 0, 0 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, RescaledClocksAreExactForEveryDivision)
{
    // Carrying the remainder, the k-th event lands at floor(ppq * (sum of deltas) / division).
    // The long deltas take the rescaled quantity close to 32 bits; small divisions get short ones, so
    // that the song keeps within its counted bars.
    const struct {
        uint16_t division;
        std::vector<uint32_t> deltas;
    } cases[] { { 1, { 3, 1000, 7 } }, { 7, { 3, 1000, 200000, 7 } }, { 480, { 3, 1000, 22369621, 7 } },
        { 0x7FFF, { 3, 1000, 22369621, 7 } } };
    // 22369621 * 192 is 4294967232, only 64 short of 2^32, so a carried remainder can matter at
    // the edge. With division 480 the deltas add up to 22370631 and the last event belongs at
    // 8948252; rounding each delta down by itself would give 8948251.
    for (const auto& [division, deltas] : cases) {
        SCOPED_TRACE(division);
        NewSong();
        Bytes events;
        for (const uint32_t delta : deltas) {
            // Writes the delta as a variable-length number, leaving out leading groups that are
            // zero. 1000 is 7 * 128 + 104 and becomes 87 68. Four groups hold 28 bits, enough for
            // the deltas in the table.
            for (int shift = 21; shift > 0; shift -= 7) {
                if (delta >> shift)
                    events.push_back(static_cast<uint8_t>(0x80 | ((delta >> shift) & 0x7F)));
            }
            events.insert(events.end(), { static_cast<uint8_t>(delta & 0x7F), 0xB0, 1, 0x10 });
        }
        events.insert(events.end(), { 0x00, 0xFF, 0x2F, 0x00 });
        ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, division), TrackChunk(events) })), LOAD_OK);
        std::vector<StoredEvent> expected;
        uint64_t sum = 0;
        for (const uint32_t delta : deltas) {
            // The sum is 64 bits wide, so the product with 192 below cannot wrap and the expected
            // clocks do not depend on the arithmetic under test.
            sum += delta;
            expected.push_back({ static_cast<uint32_t>(sum * 192 / division), 0xB0, 1, 0x10, 0, 0 });
        }
        EXPECT_EQ(TrackEvents(0), expected);
    }
}

TEST_F(SongReaderTest, NoteOnWithVelocityZeroEndsTheNoteAndKeepsReleaseVelocity64)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("velocity-zero.hex")), LOAD_OK);
    // Velocity 0 is not taken over as a release velocity; the note keeps 64.
    const std::vector<StoredEvent> expected { { 0, kOn, 60, 100, 64, 96 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, ANoteOffThatEndsNoNoteIsDropped)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("doubled-note-offs.hex")), LOAD_OK);
    // Read at 192 clocks per quarter; no note from the track's start.
    const std::vector<StoredEvent> expected { { 0, kOn, 60, 100, 64, 192 }, { 384, kOn, 64, 100, 64, 192 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, SystemExclusiveKeepsTheRunningStatus)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("sysex-running-status.hex")), LOAD_OK);
    // The second note ends with a note-off of velocity 0, which it keeps as its release velocity.
    const std::vector<StoredEvent> expected { { 0, kOn, 60, 100, 64, 48 }, { 32, kOn, 62, 100, 0, 32 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, UnusedAndForeignOwnRecordsAreSkipped)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("own-subtype-12.hex")), LOAD_OK);
    EXPECT_EQ(NameOf(0), "ABC");
    EXPECT_EQ(m_format, kFormatStandard) << "records of no use make no own song file";
}

TEST_F(SongReaderTest, LongerHeaderHasItsExtraBytesSkipped)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("header-length-10.hex")), LOAD_OK);
    EXPECT_EQ(NameOf(0), "A");
}

TEST_F(SongReaderTest, RiffChunkOfOddSizeIsPaddedBeforeTheMidiForm)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("riff-odd-chunk.hex")), LOAD_OK);
    EXPECT_EQ(m_format, kFormatRiff);
    EXPECT_EQ(NameOf(0), "RIFF");
    const std::vector<StoredEvent> expected { { 0, kOn, 60, 100, 64, 96 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, FewerChunksThanAnnouncedIsInvalid)
{
    EXPECT_EQ(LoadBytes(FixtureBytes("fewer-chunks.hex")), LOAD_INVALID);
}

TEST_F(SongReaderTest, FormatZeroIsSplitIntoOneTrackPerChannel)
{
    // In format 0 the channel picks the slot: channel n goes to track n and is named "tk" with n +
    // 1. Here channels 0 and 9 each hold a note of 0x60 = 96 clocks.
    const Bytes file = Concat({ HeaderChunk(0, 1, 192),
        TrackChunk({ 0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g', // a name the split replaces
            0x00, 0x90, 60, 100, 0x00, 0x99, 36, 110, 0x60, 0x80, 60, 64, 0x00, 0x89, 36, 64, 0x00, 0xFF, 0x2F,
            0x00 }) });
    ASSERT_EQ(LoadBytes(file), LOAD_OK);
    EXPECT_EQ(NameOf(0), "tk1");
    EXPECT_EQ(NameOf(9), "tk10");
    EXPECT_EQ(TrackAt(0)->channel, 0);
    EXPECT_EQ(TrackAt(9)->channel, 9);
    EXPECT_EQ(TrackEvents(0), (std::vector<StoredEvent> { { 0, 0x90, 60, 100, 64, 96 } }));
    EXPECT_EQ(TrackEvents(9), (std::vector<StoredEvent> { { 0, 0x99, 36, 110, 64, 96 } }));
    // The slots between the two channels stay empty; no track is made for a channel without
    // events.
    for (int16_t other = 1; other < 9; ++other)
        EXPECT_EQ(TrackAt(other), nullptr) << other;
    EXPECT_EQ(TheSong().tracks->highest, 9);
}

TEST_F(SongReaderTest, FormatZeroChunksAreMergedIntoTheChannelTracks)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("format0-two-chunks.hex")), LOAD_OK);
    EXPECT_EQ(NameOf(0), "tk1");
    // Both notes are on channel 0, so the second chunk adds to the track the first one made and
    // takes no slot of its own.
    EXPECT_EQ(TrackEvents(0), (std::vector<StoredEvent> { { 0, 0x90, 60, 100, 64, 96 }, { 128, 0x90, 62, 100, 64, 96 } }));
    EXPECT_EQ(TheSong().tracks->highest, 0);
}

TEST_F(SongReaderTest, ConductorChunkWithoutTrackContentUsesNoTrackIndex)
{
    // Holds a tempo of 0x07A120 = 500000 microseconds and a 3/4 meter. Both belong to the song and
    // not to a track, so the chunk leaves slot 0 free for the next one.
    const Bytes conductor = TrackChunk({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x03, 0x02,
        0x18, 0x08, 0x00, 0xFF, 0x2F, 0x00 });
    const Bytes notes = TrackChunk({ 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), conductor, notes })), LOAD_OK);
    EXPECT_EQ(TrackEvents(0).size(), 1u);
    EXPECT_EQ(TrackAt(1), nullptr);

    // A first chunk that holds notes too keeps track 0, and the next chunk goes to track 1.
    const Bytes conductorWithNotes = TrackChunk(
        { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x91, 62, 90, 0x60, 0x81, 62, 64, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), conductorWithNotes, notes })), LOAD_OK);
    EXPECT_EQ(TrackEvents(0), (std::vector<StoredEvent> { { 0, 0x91, 62, 90, 64, 96 } }));
    EXPECT_EQ(TrackEvents(1), (std::vector<StoredEvent> { { 0, 0x90, 60, 100, 64, 96 } }));
}

TEST_F(SongReaderTest, SetUpAtClockZeroGoesIntoTheChannelSettingsUnlessTheFileIsOwnVersion2)
{
    const Bytes track = TrackChunk({ 0x00, 0xB3, 7, 80, // volume at clock 0: a setting
        0x00, 0xB3, 10, 20, 0x00, 0xC3, 12, // pan and program too
        0x01, 0xB3, 7, 90, // volume at clock 1: an event
        0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    EXPECT_EQ(Setting(3).volume, 80);
    EXPECT_EQ(Setting(3).pan, 20);
    EXPECT_EQ(Setting(3).program, 12);
    // Of the four events in the chunk only the one at clock 1 is left in the track; the three at
    // clock 0 became settings.
    EXPECT_EQ(TrackEvents(0), (std::vector<StoredEvent> { { 1, 0xB3, 7, 90, 0, 0 } }));

    // The own record with the bytes 06 02 marks the file as version 2. It has to come in a chunk
    // before the events it affects, and as that chunk has no track content the events still go to
    // slot 0.
    const Bytes version2 = TrackChunk({ 0x00, 0xFF, 0x7F, 0x04, 0x03, 0x00, 0x06, 0x02, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), version2, track })), LOAD_OK);
    EXPECT_EQ(m_format, kFormatOwn);
    // The load emptied the song, so this is the default of 100 and not the 80 of the first load.
    // The set-up events stay in the track, which makes four with the one at clock 1.
    EXPECT_EQ(Setting(3).volume, 100);
    EXPECT_EQ(TrackEvents(0).size(), 4u);
}

TEST_F(SongReaderTest, ChannelChangeInAChunkMovesTheTrackAndItsSettings)
{
    // The program change comes at clock 0 and so becomes a setting of channel 1 before any note
    // moves the track. Without it there would be nothing to see moving along.
    const Bytes track = TrackChunk({ 0x00, 0xC1, 7, // channel 1, program 7 at clock 0
        0x10, 0x91, 60, 100, 0x10, 0x92, 62, 100, // channel 2: the chunk channel is let go
        0x10, 0x92, 64, 100, // channel 2 again: the track moves
        0x10, 0x81, 60, 64, 0x00, 0x82, 62, 64, 0x00, 0x82, 64, 64, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    EXPECT_EQ(TrackAt(0)->channel, 2);
    EXPECT_EQ(Setting(2).program, 7) << "copied from channel 1, which no other track held";
    EXPECT_EQ(Setting(1).program, 0) << "channel 1 has no track left: back to the defaults";
}

TEST_F(SongReaderTest, TextNamesOnlyANamelessTrackAtClockZero)
{
    const Bytes track = TrackChunk({ 0x00, 0xFF, 0x01, 0x02, 'T', 'x', // text at 0: the name
        0x00, 0xFF, 0x03, 0x02, 'N', 'm', // a track name replaces it
        0x00, 0xFF, 0x01, 0x02, 'X', 'X', // a second text at 0 does not
        0x0A, 0xFF, 0x01, 0x02, 'Y', 'Y', // nor does text at clock 10
        0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    EXPECT_EQ(NameOf(0), "Nm");

    const Bytes late = TrackChunk({ 0x0A, 0xFF, 0x01, 0x02, 'Y', 'Y', 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), late })), LOAD_OK);
    // The late text neither names a track nor counts as content, so the slot stays empty.
    EXPECT_EQ(TrackAt(0), nullptr);
}

TEST_F(SongReaderTest, OwnTrackRecordPlacesTheChunkAndTheNextOneFollows)
{
    // The record's last two bytes are the slot, counted from 0 and high byte first: 00 07 is slot
    // 7. The next chunk has no such record and takes the slot after it.
    const Bytes seventh = TrackChunk({ 0x00, 0xFF, 0x7F, 0x05, 0x03, 0x00, 0x01, 0x00, 0x07, 0x00, 0xFF, 0x03, 0x05,
        'S', 'e', 'v', 'e', 'n', 0x00, 0xFF, 0x2F, 0x00 });
    const Bytes next = TrackChunk({ 0x00, 0xFF, 0x03, 0x05, 'E', 'i', 'g', 'h', 't', 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), seventh, next })), LOAD_OK);
    EXPECT_EQ(NameOf(7), "Seven");
    EXPECT_EQ(NameOf(8), "Eight");
}

TEST_F(SongReaderTest, EveryOwnRecordReachesTheSong)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("every-own-record.hex")), LOAD_OK);
    EXPECT_EQ(m_format, kFormatOwn);
    Song& song = TheSong();
    EXPECT_EQ(song.tempoOffset->BeatsPerMinute(), -5);
    // The transport holds its tempo in converted form, so the file's 500000 microseconds go
    // through the same conversion with the loaded song.
    EXPECT_EQ(song.transport.tempo, ConvertTempo(song, 500000));
    ASSERT_EQ(song.tempoMap->count, 3);
    EXPECT_EQ(song.tempoMap->entries[1].clock, 768u);
    EXPECT_EQ(song.tempoMap->entries[1].tempo, 400000u);

    const Track& bass = *TrackAt(0);
    EXPECT_STREQ(bass.name, "Bass");
    EXPECT_EQ(bass.channel, 1);
    EXPECT_EQ(bass.transpose, 5);
    // Mute and audible are separate flags. This track is muted, and track 2 below has the solo, so
    // it must not be audible.
    EXPECT_TRUE(bass.flags & TRK_MUTE);
    EXPECT_FALSE(bass.flags & TRK_AUDIBLE);
    EXPECT_EQ(Setting(1).program, 33);
    EXPECT_EQ(Setting(1).volume, 90);
    EXPECT_EQ(Setting(1).pan, 40);
    EXPECT_EQ(TrackEvents(0).front(), (StoredEvent { 0, 0xB1, 7, 100, 0, 0 })) << "version 2 keeps set-up events";

    // The gap at slot 1 shows that the tracks stand where their records put them and not one after
    // another.
    EXPECT_EQ(TrackAt(1), nullptr);
    const Track& lead = *TrackAt(2);
    EXPECT_EQ(lead.transpose, -12);
    EXPECT_TRUE(lead.flags & TRK_SOLO);
    EXPECT_TRUE(lead.flags & TRK_AUDIBLE);
    EXPECT_STREQ(TrackAt(3)->name, "Words");
    EXPECT_EQ(TrackAt(3)->channel, kNoChannel);
    EXPECT_FALSE(TrackAt(3)->flags & TRK_AUDIBLE) << "made after the solo, it is silenced by it too";
}

TEST_F(SongReaderTest, MetersAndKeysAreReadWithTheirBars)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("every-own-record.hex")), LOAD_OK);
    // A meter holds numerator, power of two of the denominator, clicks and bar, so 6, 3, 2, 3 is
    // 6/8 with two clicks from bar 3. That bar starts at 2 * 768 = 1536.
    EXPECT_EQ(EventsOf(TheSong().meterList),
        (std::vector<StoredEvent> { { 0, EK_METER, 4, 2, 4, 1 }, { 1536, EK_METER, 6, 3, 2, 3 } }));
    // A key has its bar in the fifth field, where a meter has its clicks.
    EXPECT_EQ(EventsOf(TheSong().keyList),
        (std::vector<StoredEvent> { { 0, EK_KEY, 0, 0, 1, 0 }, { 1536, EK_KEY, 2, 1, 3, 0 } }));
}

TEST_F(SongReaderTest, NotesArePairedByNoteNumberWhateverTheirChannel)
{
    const Bytes track = TrackChunk({ 0x00, 0x90, 60, 100, 0x10, 0x91, 60, 90, // same note on two channels
        0x10, 0x81, 60, 30, // ends the one entered first
        0x10, 0x80, 61, 20, // a note-off without note: dropped
        0x10, 0x80, 60, 40, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    // The note-off at 32 is on channel 1 but ends the note of channel 0 that began at 0, which
    // lasts 32. The one at 64 ends the note that began at 16, which lasts 48. Each note keeps the
    // channel it was started with.
    const std::vector<StoredEvent> expected { { 0, 0x90, 60, 100, 30, 32 }, { 16, 0x91, 60, 90, 40, 48 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, ANoteOffEndsTheNoteOfItsNumberThatBeganFirst)
{
    // The end of note 50 leaves the table with the later 60 before the earlier one; the first
    // note-off of 60 still ends the earlier, and the later one lasts the longest a duration holds.
    const Bytes track = TrackChunk({ 0x00, 0x90, 50, 100, 0x01, 0x90, 60, 90, 0x01, 0x90, 60, 80, //
        0x01, 0x80, 50, 20, 0x07, 0x80, 60, 30, //
        0x83, 0xFF, 0x77, 0x80, 60, 40, // at 65537
        0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    const std::vector<StoredEvent> expected { { 0, 0x90, 50, 100, 20, 3 }, { 1, 0x90, 60, 90, 30, 9 },
        { 2, 0x90, 60, 80, 40, 65535 } };
    EXPECT_EQ(TrackEvents(0), expected);
}

TEST_F(SongReaderTest, NotesStillSoundingAtTheChunkEndLastToItsLastEvent)
{
    // The controller at 0x40 = 64 is the last event before the end, so the held note lasts from 0
    // to 64 and gets release velocity 64.
    const Bytes track = TrackChunk({ 0x00, 0x90, 60, 100, 0x40, 0xB0, 1, 5, 0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    EXPECT_EQ(TrackEvents(0).front(), (StoredEvent { 0, 0x90, 60, 100, 64, 64 }));
}

TEST_F(SongReaderTest, TimeSignatureClicksComeFromItsMidiClocks)
{
    // 6/8 with 36 MIDI clocks per click: 2 clicks a bar; 4/16 with 6: 4; with 0: the numerator.
    const Bytes track = TrackChunk({ 0x00, 0xFF, 0x58, 0x04, 6, 3, 36, 8, // bars of 576
        0x84, 0x40, 0xFF, 0x58, 0x04, 4, 4, 6, 8, // 576: bar 2, bars of 192
        0x81, 0x40, 0xFF, 0x58, 0x04, 3, 2, 0, 8, // 768: bar 3
        0x00, 0xFF, 0x2F, 0x00 });
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), track })), LOAD_OK);
    const std::vector<StoredEvent> expected { { 0, EK_METER, 6, 3, 2, 1 }, { 576, EK_METER, 4, 4, 4, 2 },
        { 768, EK_METER, 3, 2, 3, 3 } };
    EXPECT_EQ(EventsOf(TheSong().meterList), expected);
}

TEST_F(SongReaderTest, MetersInClockOrderAreReadWithoutRebuildingTheList)
{
    // A meter change on every bar line, 4/4 and 3/4 in turn: no meter ever has one after it when it
    // is read, so no clock needs to move and the list is never rebuilt.
    constexpr int kMeters = 32'000;
    Bytes events;
    for (int i = 0; i < kMeters; ++i) {
        const uint32_t delta = i == 0 ? 0 : (i % 2 == 1 ? 768 : 576); // the bar before: 4/4 or 3/4
        // Always two bytes: 768 becomes 86 00 and 576 becomes 84 40. The first delta comes out as
        // 80 00, a longer but valid way to write 0.
        events.insert(events.end(), { static_cast<uint8_t>(0x80 | delta >> 7), static_cast<uint8_t>(delta & 0x7F) });
        events.insert(events.end(), { 0xFF, 0x58, 0x04, static_cast<uint8_t>(i % 2 == 0 ? 4 : 3), 2, 24, 8 });
    }
    events.insert(events.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    // The counter runs on across songs and tests, so only its change during the load says
    // anything.
    const uint64_t passes = MeterList::RenumberPasses();
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), TrackChunk(events) })), LOAD_OK);
    EXPECT_EQ(MeterList::RenumberPasses(), passes);
    const std::vector<StoredEvent> meters = EventsOf(TheSong().meterList);
    ASSERT_EQ(meters.size(), static_cast<size_t>(kMeters));
    EXPECT_EQ(meters[1], (StoredEvent { 768, EK_METER, 3, 2, 3, 2 }));
    // Counted from 0 the last meter is number 31999, an odd one and so 3/4. Before it lie 16000
    // bars of 768 clocks and 15999 of 576, which is 16000 pairs less one bar of 576. Bars count
    // from 1, so its bar is 32000.
    EXPECT_EQ(meters.back(), (StoredEvent { (kMeters / 2) * (768 + 576) - 576, EK_METER, 3, 2, 3, kMeters }));
}

TEST_F(SongReaderTest, AMeterReadBeforeAnEarlierChunksLaterOneMovesItsClock)
{
    // The conductor has 3/4 from bar 3 (clock 1536); the next chunk puts 2/4 at bar 2, which moves
    // the 3/4 to its bar's new clock.
    const Bytes conductor = TrackChunk({ 0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, //
        0x8C, 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00 });
    // The delta 86 00 is 768, the start of bar 2. The reader already holds a meter at 1536 when
    // this one arrives.
    const Bytes second = TrackChunk({ 0x86, 0x00, 0xFF, 0x58, 0x04, 2, 2, 24, 8, 0x00, 0xFF, 0x2F, 0x00 });
    const uint64_t passes = MeterList::RenumberPasses();
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), conductor, second })), LOAD_OK);
    // One insertion ahead of a later meter costs exactly one pass over the list.
    EXPECT_EQ(MeterList::RenumberPasses(), passes + 1);
    // Bar 2 now has 2 * 192 = 384 clocks, so bar 3 starts at 768 + 384 = 1152. The 3/4 keeps its
    // bar and gives up its old clock of 1536.
    const std::vector<StoredEvent> expected { { 0, EK_METER, 4, 2, 4, 1 }, { 768, EK_METER, 2, 2, 2, 2 },
        { 1152, EK_METER, 3, 2, 3, 3 } };
    EXPECT_EQ(EventsOf(TheSong().meterList), expected);
}

} // namespace
