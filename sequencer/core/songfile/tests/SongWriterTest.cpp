/*
 * Builds small songs in memory, saves them in standard, RIFF or own format and checks the bytes,
 * either whole against a stored fixture or by searching for the few that matter. Each test starts
 * from a new song, whose tracks and event lists the helpers fill before a save reads them. Two
 * tests also load a file to show that reader and writer agree. The last group covers failing
 * saves, which must keep the earlier file, and a successful one that replaces it.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/SongFile.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/Song.h"
#include "engine/TempoOffset.h"
#include "platform/AllocationFaults.h"
#include "platform/testing/FileSizeLimit.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The arguments put the clock first, unlike TimedEvent; the release velocity of 64 is the last
// byte of the note-offs searched for below.
TimedEvent Note(uint32_t clock, uint8_t status, uint8_t note, uint8_t velocity, uint16_t duration, uint8_t release = 64)
{
    return TimedEvent { note, velocity, release, duration, status, clock };
}

TimedEvent Message(uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2)
{
    return TimedEvent { data1, data2, 0, 0, status, clock };
}

class SongWriterTest : public SongFileTest {
protected:
    void SetUp() override
    {
        SongFileTest::SetUp();
        NewSong();
    }

    Track& AddTrack(int16_t index, const char* name = nullptr)
    {
        TrackTable& tracks = *TheSong().tracks;
        EXPECT_TRUE(tracks.NewTrack(index, false));
        if (name) {
            EXPECT_TRUE(tracks.SetName(index, name, false));
        }
        return *tracks.At(index);
    }

    // The track gets the list only after the cursor with its exclusive lock is detached. A failed
    // ASSERT leaves this helper, not the calling test.
    void SetEvents(Track& track, const std::vector<TimedEvent>& events)
    {
        TrackEventList* list = SequencerList::Create<TrackEventList>();
        ASSERT_NE(list, nullptr);
        EventCursor cursor;
        ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
        for (const TimedEvent& event : events)
            ASSERT_EQ(EngInsertInOrder(&cursor, &event), 0);
        DetachCursor(cursor, 0);
        track.events = list;
    }

    // The standard-song fixture as a song: the muted track 1 is left out of a standard file.
    void BuildStandardSong()
    {
        TheSong().tempoOffset->SetBeatsPerMinute(10);
        Track& keys = AddTrack(0, "Keys");
        keys.channel = 2;
        keys.transpose = 5;
        *TheSong().tracks->SettingsOf(0, 2) = ChannelSetting { 5, 100, kSettingNotSet };
        // Transposed by 5, note 125 becomes 130, past the MIDI limit of 127, and folds down an
        // octave to 118. The second note ends at 96 + 96 = 192, the clock of the controller
        // message, so the order of note-off and message counts too.
        SetEvents(keys, { Note(0, 0x90, 125, 100, 0), Note(96, 0x90, 60, 80, 96), Message(192, 0xB0, 64, 127) });
        Track& muted = AddTrack(1, "Muted");
        muted.channel = 4;
        SetEvents(muted, { Note(0, 0x94, 70, 100, 10) });
        muted.flags |= TRK_MUTE;
        // Called after the mute flag is set, so that the update takes the mute into account.
        TheSong().tracks->UpdateAudible();
        Track& free = AddTrack(2);
        SetEvents(free, { Note(0, 0x93, 50, 100, 48) });
        AddTrack(3, "Text");
    }
};

TEST_F(SongWriterTest, NewSongAsStandardFile)
{
    EXPECT_EQ(SaveBytes(kFormatStandard), FixtureBytes("empty-standard.hex"));
}

TEST_F(SongWriterTest, NewSongAsRiffFile)
{
    EXPECT_EQ(SaveBytes(kFormatRiff), FixtureBytes("empty-riff.hex"));
}

TEST_F(SongWriterTest, StandardModeBakesTheSetUpIntoMessages)
{
    BuildStandardSong();
    EXPECT_EQ(SaveBytes(kFormatStandard), FixtureBytes("standard-song.hex"));
}

// The RIFF form puts 20 bytes before an unchanged standard file: an id, a size, a form type, then
// a chunk id and its size. The first size leaves out the 8 bytes up to its own end, the second all
// 20.
TEST_F(SongWriterTest, RiffFileHoldsItsSizesLittleEndian)
{
    BuildStandardSong();
    const Bytes riff = SaveBytes(kFormatRiff);
    const Bytes standard = FixtureBytes("standard-song.hex");
    ASSERT_EQ(riff.size(), standard.size() + 20);
    const auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(riff[at] | riff[at + 1] << 8 | riff[at + 2] << 16 | riff[at + 3] << 24);
    };
    EXPECT_EQ(le32(4), riff.size() - 8);
    EXPECT_EQ(le32(16), riff.size() - 20);
    EXPECT_TRUE(std::equal(standard.begin(), standard.end(), riff.begin() + 20));
}

TEST_F(SongWriterTest, WriteMutedTracksSettingKeepsThemInStandardFiles)
{
    // The temporary stream closes at the end of this statement, so the setting is on disk before
    // the save.
    std::ofstream(m_desktop.WindowsDir() / "KESMO.INI") << "[Options]\nWriteMutedTracks=1\n";
    BuildStandardSong();
    const Bytes file = SaveBytes(kFormatStandard);
    // Byte 11 is the low byte of the big-endian chunk count in the header. Four tracks and one
    // further chunk make 5; without the muted track it would be 4.
    EXPECT_EQ(file[11], 5) << "five chunks: the muted track is written too";
}

// The song saved here is the one just loaded, so a record that either the reader or the writer
// drops or alters shows up as a difference.
TEST_F(SongWriterTest, OwnSongFileComesBackByteForByte)
{
    const Bytes file = FixtureBytes("every-own-record.hex");
    ASSERT_EQ(LoadBytes(file), LOAD_OK);
    EXPECT_EQ(SaveBytes(kFormatOwn), file);
}

TEST_F(SongWriterTest, MeterMidiClocksPerClick)
{
    // The denominator is 2 to the given power. MIDI counts 24 clocks to a quarter note, so a 6/8
    // measure lasts 72 clocks and 2 clicks give 72 / 2 = 36. For 3/4 without clicks the 3 beats
    // divide instead: 72 / 3 = 24.
    struct MeterCase {
        uint8_t numerator, power, clicks, midiClocks;
    };
    // 6/8 with 2 clicks: 36; 4/4 with 4: 24; 2/2 with 2: 48; a meter without clicks counts its beats.
    for (const MeterCase& meter : { MeterCase { 6, 3, 2, 36 }, MeterCase { 4, 2, 4, 24 }, MeterCase { 2, 1, 2, 48 },
             MeterCase { 3, 2, 0, 24 } }) {
        NewSong();
        EventCursor cursor;
        ASSERT_EQ(EngCursorAttach(&cursor, TheSong().meterList, kLockExclusive), 0);
        TheSong().meterList->first->events[0].data1 = meter.numerator;
        TheSong().meterList->first->events[0].data2 = meter.power;
        TheSong().meterList->first->events[0].data3 = meter.clicks;
        DetachCursor(cursor, 0);
        const Bytes file = SaveBytes(kFormatStandard);
        const Bytes expected { 0x00, 0xFF, 0x58, 0x04, meter.numerator, meter.power, meter.midiClocks, 0x08 };
        EXPECT_TRUE(std::search(file.begin(), file.end(), expected.begin(), expected.end()) != file.end())
            << int { meter.numerator } << "/" << (1 << meter.power);
    }
}

TEST_F(SongWriterTest, OwnModeKeepsNotesAsStoredAndWritesTheTranspose)
{
    Track& track = AddTrack(0);
    track.channel = 0;
    track.transpose = 5;
    SetEvents(track, { Note(0, 0x90, 125, 100, 10) });
    const Bytes file = SaveBytes(kFormatOwn);
    const Bytes transpose { 0x00, 0xFF, 0x7F, 0x04, 0x03, 0x00, 0x02, 0x05 };
    // Note 125 is not raised to 130: the transpose travels in its own event, whose last byte is
    // the 5 above. The note-off follows 10 clocks later.
    const Bytes note { 0x00, 0x90, 125, 100, 0x0A, 0x80, 125, 64 };
    EXPECT_TRUE(std::search(file.begin(), file.end(), transpose.begin(), transpose.end()) != file.end());
    EXPECT_TRUE(std::search(file.begin(), file.end(), note.begin(), note.end()) != file.end());
}

TEST_F(SongWriterTest, NegativeTransposeFoldsUpIntoRange)
{
    Track& track = AddTrack(0);
    track.channel = 0;
    track.transpose = -12;
    SetEvents(track, { Note(0, 0x90, 5, 100, 10) });
    const Bytes file = SaveBytes(kFormatStandard);
    // 5 - 12 = -7, and one octave up gives 5 again. Cut to a byte, -7 would be 249, which is no
    // valid MIDI data byte.
    const Bytes note { 0x00, 0x90, 5, 100, 0x0A, 0x80, 5, 64 };
    EXPECT_TRUE(std::search(file.begin(), file.end(), note.begin(), note.end()) != file.end());
}

TEST_F(SongWriterTest, EveryChunkLengthCoversItsBytesUpToTheEndOfTrack)
{
    BuildStandardSong();
    const Bytes file = SaveBytes(kFormatOwn);
    size_t at = 14;
    int chunks = 0;
    while (at < file.size()) {
        ASSERT_TRUE(std::equal(
            file.begin() + static_cast<ptrdiff_t>(at), file.begin() + static_cast<ptrdiff_t>(at) + 4, "MTrk"));
        const uint32_t length
            = static_cast<uint32_t>(file[at + 4] << 24 | file[at + 5] << 16 | file[at + 6] << 8 | file[at + 7]);
        // The length leaves out the 8 bytes of chunk id and length field, so both are added to
        // reach the next chunk. The bound is checked before the end marker is read, as too large a
        // length would put the position past the file.
        at += 8 + length;
        ASSERT_LE(at, file.size());
        EXPECT_TRUE(std::equal(file.begin() + static_cast<ptrdiff_t>(at) - 4, file.begin() + static_cast<ptrdiff_t>(at),
            Bytes { 0x00, 0xFF, 0x2F, 0x00 }.begin()));
        ++chunks;
    }
    EXPECT_EQ(chunks, file[11]);
    EXPECT_EQ(chunks, 5) << "own mode writes the muted track";
}

// More notes sound at once than the writer's table of note-offs holds: the note due first ends
// early, so the file never holds more notes than a reader takes, and it loads again.
TEST_F(SongWriterTest, MoreSoundingNotesThanSlotsEndTheFirstDueEarly)
{
    std::vector<TimedEvent> notes;
    // Starts lie 1 clock apart and last until 299, while every note but the first is 1000 long, so
    // those all sound together.
    for (uint32_t i = 0; i < 300; ++i)
        notes.push_back(Note(i, 0x90, static_cast<uint8_t>(i % 128), 100, i == 0 ? 0 : 1000));
    for (uint8_t format : { kFormatStandard, kFormatOwn }) {
        NewSong();
        Track& track = AddTrack(0);
        track.channel = 0;
        SetEvents(track, notes);
        const Bytes file = SaveBytes(format);
        ASSERT_EQ(LoadBytes(file), LOAD_OK) << "format " << int { format };
        const std::vector<StoredEvent> loaded = TrackEvents(0);
        ASSERT_EQ(loaded.size(), notes.size());
        // Durations are not compared, because notes ended early come back shorter than they were
        // stored.
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(loaded[i].clock, uint32_t { notes[i].time });
            EXPECT_EQ(loaded[i].data1, notes[i].data1);
        }
    }
}

// Saving is all or nothing: a failure leaves the file that was there before.
class SaveFailureTest : public SongWriterTest {
protected:
    void SetUp() override
    {
        SongWriterTest::SetUp();
        std::ofstream(HostPath("SAVED.MID"), std::ios::binary) << "the user's earlier song";
    }
    std::string SavedText()
    {
        std::ifstream in(HostPath("SAVED.MID"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts the entries at the top of the drive without entering directories, so a leftover
    // temporary file there changes the number.
    size_t FilesOnDrive()
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(m_desktop.DriveC()), {}));
    }
};

TEST_F(SaveFailureTest, PlayStateMemoryRunningOutFailsTheSave)
{
    BuildStandardSong();
    const size_t files = FilesOnDrive();
    // Armed only once the song is built, so the fault hits the save, and reset before the checks,
    // which allocate memory themselves.
    platform::testing::FailAllocationsFrom(1);
    EXPECT_EQ(SaveSongFile(DosPath("SAVED.MID").c_str(), kFormatStandard, TheSong()), SAVE_NOT_CREATED);
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(SavedText(), "the user's earlier song");
    EXPECT_EQ(FilesOnDrive(), files);
}

TEST_F(SaveFailureTest, DiskFullWhileWritingKeepsTheEarlierFile)
{
    BuildStandardSong();
    const size_t files = FilesOnDrive();
    // A file size limit makes the write fail after the new file was opened, as a full disk would.
    uint8_t result = 0;
    {
        // The header takes 14 bytes and each of the four chunks at least 12, 62 in all, so a limit
        // of 40 is sure to stop the write.
        const platform::testing::FileSizeLimit limit(40);
        ASSERT_TRUE(limit.Set());
        result = SaveSongFile(DosPath("SAVED.MID").c_str(), kFormatStandard, TheSong());
    }
    EXPECT_EQ(result, SAVE_NOT_CREATED);
    EXPECT_EQ(SavedText(), "the user's earlier song");
    EXPECT_EQ(FilesOnDrive(), files) << "no temporary file is left behind";
}

TEST_F(SaveFailureTest, PathThatCannotBeCreatedIsNotCreated)
{
    EXPECT_EQ(SaveSongFile("C:\\NOSUCHDIR\\SONG.MID", kFormatStandard, TheSong()), SAVE_NOT_CREATED);
    EXPECT_EQ(SaveSongFile("Q:\\SONG.MID", kFormatStandard, TheSong()), SAVE_NOT_CREATED);
}

TEST_F(SaveFailureTest, SuccessfulSaveReplacesTheEarlierFile)
{
    // The lower-case name must replace the upper-case file, not create a second one beside it.
    EXPECT_EQ(SaveSongFile(DosPath("saved.mid").c_str(), kFormatStandard, TheSong()), SAVE_OK);
    std::ifstream in(HostPath("SAVED.MID"), std::ios::binary);
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        FixtureBytes("empty-standard.hex"));
}

} // namespace
