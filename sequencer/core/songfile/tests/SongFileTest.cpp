/*
 * Builds song files from bytes and moves them in and out of the song under test. Fixture text or
 * assembled chunks become a byte vector, LoadBytes runs it through the container test and the
 * reader into the one shared song, and SaveBytes writes that song to the test drive and reads the
 * file back. Each load that passes the container test empties the song first, so what a test wants
 * to keep it must copy out before.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/BufReader.h"
#include "sequencer/songfile/ContainerTest.h"
#include "sequencer/songfile/SongFile.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/Song.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

// Collects digits in pairs, with high at -1 while no first digit is waiting. Blanks between the
// two digits of a pair do no harm: "9 0" gives 0x90. Any other character that is no hex digit is
// skipped as well, so only '#' keeps letters such as a to f in a remark from being read as data.
Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    int high = -1;
    bool comment = false;
    for (char c : text) {
        // The line break is looked at first, so that it ends a comment before the test below would
        // skip it.
        if (c == '\n')
            comment = false;
        if (comment || c == '#') {
            comment = true;
            continue;
        }
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    // A digit left over means a typing error in the fixture, and the bytes after it would be
    // paired wrongly.
    EXPECT_EQ(high, -1) << "odd number of hex digits";
    return bytes;
}

Bytes FixtureBytes(const std::string& name)
{
    std::ifstream in(std::filesystem::path(SONGFILE_FIXTURE_DIR) / name, std::ios::binary);
    // Does not stop the test: a missing fixture comes back as empty bytes, and the test goes on
    // with those.
    EXPECT_TRUE(in) << "no fixture " << name;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (name.ends_with(".hex"))
        return FromHex(text);
    return Bytes(text.begin(), text.end());
}

Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// All three fields go in high byte first, so a division of 192 becomes 00 C0. The values are not
// checked, which lets tests build headers that are wrong on purpose.
Bytes HeaderChunk(uint16_t format, uint16_t chunks, uint16_t division)
{
    return Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
        static_cast<uint8_t>(chunks >> 8), static_cast<uint8_t>(chunks), static_cast<uint8_t>(division >> 8),
        static_cast<uint8_t>(division) };
}

Bytes TrackChunk(const Bytes& events)
{
    // The length counts the event bytes without the eight of the header; 300 of them give 00 00 01
    // 2C.
    const auto length = static_cast<uint32_t>(events.size());
    const uint8_t header[] = { 'M', 'T', 'r', 'k', static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
        static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length) };
    // Filled in place: GCC 12 misreads a vector grown from an initializer list as read out of bounds.
    Bytes chunk(sizeof header + events.size());
    std::copy(std::begin(header), std::end(header), chunk.begin());
    std::copy(events.begin(), events.end(), chunk.begin() + sizeof header);
    return chunk;
}

void SongFileTest::NewSong(uint16_t ppq)
{
    TheSong().Reset();
    // Set after the reset, so that the resolution asked for is the one that stays.
    TheSong().ppq = ppq;
}

uint8_t SongFileTest::LoadBytes(const Bytes& bytes, uint16_t ppq)
{
    BufReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // A file turned away here returns before NewSong, so the song still holds what an earlier load
    // left.
    if (RunContainerTest(reader, m_format) != ContainerKind::Midi)
        return LOAD_INVALID;
    NewSong(ppq);
    return LoadSongFile(reader, TheSong(), m_format);
}

Bytes SongFileTest::SaveBytes(uint8_t saveFormat)
{
    // Each save goes to the same name, so a second one replaces the first. The song is saved under
    // its DOS path and read back through the host path of the same file.
    const std::string path = DosPath("SAVED.MID");
    EXPECT_EQ(SaveSongFile(path.c_str(), saveFormat, TheSong()), SAVE_OK);
    std::ifstream in(HostPath("SAVED.MID"), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<StoredEvent> SongFileTest::TrackEvents(int16_t index)
{
    // An empty slot has no track to take a list from, so null is passed on and gives no events.
    const Track* track = TheSong().tracks->At(index);
    return EventsOf(track ? track->events : nullptr);
}

std::filesystem::path SongFileTest::HostPath(const std::string& name) const
{
    return m_desktop.DriveC() / name;
}
