/*
 * Feeds damaged, crafted and borderline song files to the loader and checks which result code
 * comes back. Two tables drive the parameterised tests, one with files built from bytes in place
 * and one naming fixture files. Each case goes through LoadBytes, which runs the container test
 * before the reader, so LOAD_INVALID can come from either stage. Inputs that need an INI file, a
 * loop or a look at the loaded song have tests of their own. The last fixture goes further: it
 * lists what a loaded song plays, writes the song in the own format, loads that and compares the
 * two lists.
 */
#include "SongFileTest.h"
#include "SongInvariants.h"

#include "sequencer/songfile/BufReader.h"
#include "sequencer/songfile/ContainerTest.h"
#include "sequencer/songfile/SongWriter.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/Song.h"

#include <filesystem>
#include <fstream>

namespace {

// Song files are outside input: each of these gets a clear result in bounded time.
struct MalformedCase {
    const char* name;
    Bytes file;
    uint8_t result;
};

// GoogleTest prints a failing parameter through this operator; without it the output would be the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& stream, const MalformedCase& c)
{
    return stream << c.name;
}

// Delta 0 followed by the end-of-track meta event. The tables below use it while they are
// initialised, and objects in one source file are initialised from top to bottom, so it has to
// stay above them.
const Bytes kEnd { 0x00, 0xFF, 0x2F, 0x00 };

// Takes its argument by value, so the end event goes onto a copy and a caller's vector stays as it
// was.
Bytes WithEnd(Bytes events)
{
    events.insert(events.end(), kEnd.begin(), kEnd.end());
    return events;
}

// Builds a correct track chunk, then overwrites bytes 4 to 7, the big-endian length after the
// four-letter tag. With 0xFFFFFFF0 and only the end event inside, the header promises almost 4 GB
// while 4 bytes follow.
Bytes LongChunk(uint32_t declared, const Bytes& events)
{
    Bytes chunk = TrackChunk(events);
    chunk[4] = static_cast<uint8_t>(declared >> 24);
    chunk[5] = static_cast<uint8_t>(declared >> 16);
    chunk[6] = static_cast<uint8_t>(declared >> 8);
    chunk[7] = static_cast<uint8_t>(declared);
    return chunk;
}

// Some numbers behind the rows: denominator exponent 10 means a beat of 1/1024, which at 192
// clocks a quarter is 768 / 1024 = 0.75 clocks, less than one. Each delta 87 FF FF FF 7F is
// 0x7FFFFFFF, so two of them put the second controller at 0xFFFFFFFE. The JUNK chunk's size is
// 0xFFFFFFF8, which as a signed number is -8: a skip by it would land on the same chunk header
// again and never finish.
const MalformedCase kCases[] = {
    { "empty file", {}, LOAD_INVALID },
    { "header cut short", Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 }, LOAD_INVALID },
    { "header shorter than its fields", Concat({ Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 1, 0, 0, 0, 192 } }),
        LOAD_INVALID },
    { "header length past the end",
        Concat({ Bytes { 'M', 'T', 'h', 'd', 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 192 } }), LOAD_INVALID },
    { "division 0", Concat({ HeaderChunk(1, 1, 0), TrackChunk(WithEnd({ 0x00, 0x90, 60, 100 })) }), LOAD_INVALID },
    { "track cut short", Concat({ HeaderChunk(1, 1, 192), Bytes { 'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0x90 } }),
        LOAD_INVALID },
    { "track length past the end", Concat({ HeaderChunk(1, 1, 192), LongChunk(0xFFFFFFF0, WithEnd({})) }),
        LOAD_INVALID },
    { "meta length past the end",
        Concat({ HeaderChunk(1, 1, 192), TrackChunk({ 0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'a' }) }),
        LOAD_INVALID },
    { "system exclusive past the end",
        Concat({ HeaderChunk(1, 1, 192), TrackChunk({ 0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01 }) }), LOAD_INVALID },
    { "endless delta", Concat({ HeaderChunk(1, 1, 192), LongChunk(0x100, Bytes(64, 0xFF)) }), LOAD_INVALID },
    { "chunk that is not a track chunk",
        Concat({ HeaderChunk(1, 1, 192), Bytes { 'X', 'T', 'r', 'k', 0, 0, 0, 4 }, kEnd }), LOAD_INVALID },
    { "tempo 0", Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd({ 0x00, 0xFF, 0x51, 0x03, 0, 0, 0 })) }),
        LOAD_INVALID },
    { "meter numerator 0",
        Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd({ 0x00, 0xFF, 0x58, 0x04, 0, 2, 24, 8 })) }),
        LOAD_INVALID },
    { "meter denominator 2 to the 200th",
        Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd({ 0x00, 0xFF, 0x58, 0x04, 4, 200, 24, 8 })) }),
        LOAD_INVALID },
    { "meter denominator finer than a clock",
        Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd({ 0x00, 0xFF, 0x58, 0x04, 4, 10, 24, 8 })) }),
        LOAD_INVALID },
    { "meter in a bar past 65535",
        Concat({ HeaderChunk(1, 1, 192),
            // 65536 bars of 4/4 on: bar 65537.
            TrackChunk(WithEnd({ 0x98, 0x80, 0x80, 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8 })) }),
        LOAD_INVALID },
    { "meters re-clocked past the last clock",
        Concat({ HeaderChunk(1, 2, 192),
            // 3/4 from bar 60001; then 255/1 from bar 1, whose bars of 195840 clocks push it past 2^32.
            TrackChunk(WithEnd({ 0x95, 0xFC, 0xC0, 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8 })),
            TrackChunk(WithEnd({ 0x00, 0xFF, 0x58, 0x04, 255, 0, 0, 8 })) }),
        LOAD_INVALID },
    { "data byte before any status", Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd({ 0x00, 0x3C, 0x40 })) }),
        LOAD_INVALID },
    { "clock past the last one",
        Concat({ HeaderChunk(1, 1, 192),
            TrackChunk(
                WithEnd({ 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 1, 1, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 1, 2 })) }),
        LOAD_INVALID },
    { "RIFF without RMID", Bytes { 'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' },
        LOAD_INVALID },
    { "RIFF size that would seek backwards",
        Bytes { 'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'J', 'U', 'N', 'K', 0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 },
        LOAD_INVALID },
    { "lower-case header id", Bytes { 'm', 't', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 0, 192 }, LOAD_INVALID },
    { "255 notes held at once",
        [] {
            // This file is well formed, which is why its result is LOAD_FAILED and not
            // LOAD_INVALID: it runs into a limit of the program. None of the notes gets a
            // note-off, so they all stay held.
            Bytes events;
            // Note numbers end at 127, so the modulo runs through them twice to reach 256
            // note-ons.
            for (int i = 0; i < 256; ++i)
                events.insert(events.end(), { 0x00, 0x90, static_cast<uint8_t>(i % 128), 100 });
            return Concat({ HeaderChunk(1, 1, 192), TrackChunk(WithEnd(events)) });
        }(),
        LOAD_FAILED },
};

// SongFileTest already is a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test base.
class MalformedFileTest : public SongFileTest, public testing::WithParamInterface<MalformedCase> { };

// The code must match exactly: a malformed file answered with LOAD_FAILED fails here just as one
// that loads.
TEST_P(MalformedFileTest, GetsAClearResult)
{
    EXPECT_EQ(LoadBytes(GetParam().file), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileTest, testing::ValuesIn(kCases));

// Crafted files that once loaded with the wrong contents and reported success.
struct CraftedCase {
    const char* fixture;
    uint8_t result;
};

std::ostream& operator<<(std::ostream& stream, const CraftedCase& c)
{
    return stream << c.fixture;
}

// Several rows stand on the two sides of one limit: a number of five bytes loads and one of six
// does not, a note that ends in bar 65534 loads and one in bar 65535 does not. A limit that moves
// by one step in either direction therefore breaks a row.
const CraftedCase kCrafted[] = {
    { "rescale-past-last-clock.hex", LOAD_INVALID },
    { "six-byte-number.hex", LOAD_INVALID },
    { "number-past-32-bits.hex", LOAD_INVALID },
    { "five-byte-number.hex", LOAD_OK },
    { "note-in-bar-65535.hex", LOAD_INVALID },
    { "note-ends-in-bar-65534.hex", LOAD_OK },
    { "time-code-division.hex", LOAD_INVALID },
    { "data-byte-with-top-bit.hex", LOAD_INVALID },
};

class CraftedFileTest : public SongFileTest, public testing::WithParamInterface<CraftedCase> { };

// Looks at the result code only. What note-ends-in-bar-65534.hex leaves in the song is checked by
// SongEndingInTheLastCountedBarHasItsLength.
TEST_P(CraftedFileTest, IsReadRightOrRefused)
{
    EXPECT_EQ(LoadBytes(FixtureBytes(GetParam().fixture)), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedFileTest, testing::ValuesIn(kCrafted));

class BadInputTest : public SongFileTest { };

TEST_F(BadInputTest, MoreTrackChunksThanTheTableHoldsIsInvalid)
{
    // Has to be written before the first load, because the song's track table takes its capacity
    // from it. The stream is a temporary, so the file is flushed and closed at the end of this
    // statement.
    std::ofstream(m_desktop.WindowsDir() / "KESMO.INI") << "[Options]\nMaxTracks=2\n";
    // The track name counts as track content, so each such chunk takes a slot; a chunk with
    // nothing but its end event takes none.
    const Bytes named = TrackChunk(WithEnd({ 0x00, 0xFF, 0x03, 0x01, 'n' }));
    EXPECT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), named, named })), LOAD_OK);
    EXPECT_EQ(TheSong().tracks->capacity, 2);
    // The third named chunk needs a third slot in a table of two.
    EXPECT_EQ(LoadBytes(Concat({ HeaderChunk(1, 3, 192), named, named, named })), LOAD_INVALID);
    // Empty chunks beyond the table touch no track.
    const Bytes empty = TrackChunk(kEnd);
    EXPECT_EQ(LoadBytes(Concat({ HeaderChunk(1, 4, 192), named, named, empty, empty })), LOAD_OK);
}

TEST_F(BadInputTest, OwnTrackRecordOutsideTheTableTakesAFreeSlotOrKeepsTheIndex)
{
    std::ofstream(m_desktop.WindowsDir() / "KESMO.INI") << "[Options]\nMaxTracks=2\n";
    // The own record is the meta event 7F with five data bytes. After 03 00 01 comes the track
    // index, high byte first, here 0x7FFF or 32767, far outside a table of two. The name behind it
    // shows in which slot the chunk ended up.
    const Bytes far = TrackChunk(WithEnd({ 0x00, 0xFF, 0x7F, 0x05, 0x03, 0x00, 0x01, 0x7F, 0xFF, //
        0x00, 0xFF, 0x03, 0x01, 'f' }));
    // Neither record can be honoured, so the first chunk takes slot 0 and the second slot 1.
    ASSERT_EQ(LoadBytes(Concat({ HeaderChunk(1, 2, 192), far, far })), LOAD_OK);
    EXPECT_STREQ(TheSong().tracks->At(0)->name, "f");
    EXPECT_STREQ(TheSong().tracks->At(1)->name, "f");
    // With the table full the record is ignored; the chunk index then runs past the table.
    EXPECT_EQ(LoadBytes(Concat({ HeaderChunk(1, 3, 192), far, far, far })), LOAD_INVALID);
}

TEST_F(BadInputTest, NumberOfAHundredThousandBytesIsInvalid)
{
    Bytes events { 0x00, 0xFF, 0x01 };
    // Each 0x80 says that another byte follows and adds seven zero bits, so the value stays 0
    // however long the number gets. A check on the value alone would not notice it; the count of
    // bytes has to be limited.
    events.insert(events.end(), 100000, 0x80);
    // The first 0x00 ends the long number, and the other four bytes are a regular end of track.
    // Apart from the number's length the chunk is in order.
    events.insert(events.end(), { 0x00, 0x00, 0xFF, 0x2F, 0x00 });
    EXPECT_EQ(LoadBytes(Concat({ HeaderChunk(1, 1, 192), TrackChunk(events) })), LOAD_INVALID);
}

TEST_F(BadInputTest, SongEndingInTheLastCountedBarHasItsLength)
{
    ASSERT_EQ(LoadBytes(FixtureBytes("note-ends-in-bar-65534.hex")), LOAD_OK);
    TheSong().ComputeLength();
    // In 4/4 at 192 clocks a quarter a bar has 768 clocks, so 65534 full bars make 50330112.
    EXPECT_EQ(TheSong().length, 65534u * 768u);
    // Bars count from 1, so the clock right after 65534 bars is the first one of bar 65535.
    EXPECT_EQ(TheSong().GetEndBar(), 65535);
}

TEST_F(BadInputTest, EveryCutOfAGoodFileEndsWithAResult)
{
    const Bytes whole = FixtureBytes("every-own-record.hex");
    // Runs from the empty file to the file short of its last byte. The whole file is left out,
    // since it loads.
    for (size_t length = 0; length < whole.size(); ++length) {
        // Each cut is a vector of its own, so the rest of the file does not lie right behind it,
        // where a read past the end would find plausible bytes.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_EQ(LoadBytes(cut), LOAD_INVALID) << "cut at " << length;
    }
}

// As the fuzzer checks every file: one that is read holds no event past the song's end, and written
// as an own song file and read again it plays the same.
class FuzzCheckTest : public SongFileTest {
protected:
    // A file that is refused, or fails to load, has passed once its code is one of the three known
    // ones. Only a song that was read goes on to the check of its events and to the save.
    void ExpectSoundLoad(const std::string& fixture)
    {
        const uint8_t result = LoadBytes(FixtureBytes(fixture));
        EXPECT_TRUE(result == LOAD_OK || result == LOAD_FAILED || result == LOAD_INVALID) << fixture;
        if (result != LOAD_OK)
            return;
        EXPECT_FALSE(HasEventPastTheEnd(TheSong())) << fixture;
        ExpectSamePlayOnceSaved(fixture);
    }
    // Saves the song as an own song file and reads it again.
    void ExpectSamePlayOnceSaved(const std::string& what)
    {
        // Both values have to be taken before the reload below, since LoadBytes empties the song
        // they describe.
        const std::vector<PlayedMessage> played = PlayedMessages(TheSong());
        const bool mixed = HasTrackOnSeveralChannels(TheSong());
        SongWriter writer(TheSong(), kFormatOwn);
        // The file stays in the writer's memory and is loaded from there, without touching the
        // test drive.
        ASSERT_TRUE(writer.WriteSong()) << what;
        ASSERT_EQ(LoadBytes(writer.Bytes()), LOAD_OK) << what;
        // A song with a track on several channels must still be written and read, but what it
        // plays is not compared.
        EXPECT_TRUE(mixed || PlayedMessages(TheSong()) == played) << what;
    }
    // Takes a folder below the fixture folder. The walk does not go into subfolders, so "." covers
    // the fixtures at the top and leaves fuzz-crashes to its own test. Names are handed on
    // relative to the fixture folder, because FixtureBytes puts that folder in front again.
    void ExpectSoundLoads(const std::string& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SONGFILE_FIXTURE_DIR) / folder)) {
            if (entry.path().extension() == ".hex")
                ExpectSoundLoad((std::filesystem::path(folder) / entry.path().filename()).string());
        }
    }
};

TEST_F(FuzzCheckTest, FilesThatOnceCrashedTheFuzzerAreReadSafely)
{
    ExpectSoundLoads("fuzz-crashes");
}

TEST_F(FuzzCheckTest, EveryFixtureThatLoadsPlaysTheSameOnceSavedAndLoadedAgain)
{
    ExpectSoundLoads(".");
}

TEST_F(FuzzCheckTest, OverlappingNotesOfOneNumberPlayTheSameWhicheverNoteOffEndsWhich)
{
    // The second note-on's note-off comes first, and read again it ends the first note instead.
    const Bytes file = Concat({ HeaderChunk(1, 1, 192),
        TrackChunk({ 0x00, 0x90, 60, 100, 0x0A, 0x90, 60, 90, 0x14, 0x80, 60, 30, 0x46, 0x80, 60, 70, 0x00, 0xFF,
            0x2F, 0x00 }) });
    // The notes begin at 0 and 10; the note-offs come at 30 with release velocity 30 and at 100
    // with release velocity 70. The different release velocities tell which note-off went to which
    // note.
    ASSERT_EQ(LoadBytes(file), LOAD_OK);
    ExpectSamePlayOnceSaved("notes ended the other way");
}

TEST_F(FuzzCheckTest, OverlappingNotesOfOneNumberKeepTheirEndsWhenOneLastsTheLongestADurationHolds)
{
    // Saved, the end of note 50 leaves the reader's table with the later 60 first; were the first
    // note-off of 60 to end it, the earlier one would have to last 65,536 clocks.
    NewSong();
    TrackTable& tracks = *TheSong().tracks;
    ASSERT_TRUE(tracks.NewTrack(0, false));
    tracks.At(0)->channel = 0;
    TrackEventList* list = SequencerList::Create<TrackEventList>();
    ASSERT_NE(list, nullptr);
    tracks.At(0)->events = list;
    EventCursor cursor;
    // The cursor holds the list exclusively while notes go in, and is detached below before the
    // song is played and written.
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    // The fields are number, velocity, release velocity, duration, status and clock. Note 50 ends
    // at 3, the first 60 runs from 1 to 10 and the second from 2 to 65537. If the note-off at 10
    // ended the second 60, the first would last from 1 to 65537, which is 65536 clocks and one
    // more than 16 bits hold.
    for (const TimedEvent& note : { TimedEvent { 50, 100, 20, 3, 0x90, 0 }, TimedEvent { 60, 90, 30, 9, 0x90, 1 },
             TimedEvent { 60, 80, 40, 65535, 0x90, 2 } })
        ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
    DetachCursor(cursor, 0);
    ExpectSamePlayOnceSaved("a note of the longest duration");
}

} // namespace
