/*
 * Builds song files as byte vectors in memory and writes them to the test desktop's drive C:. The
 * single-track builders make the track's events first and hand them to StandardFileOf, since a
 * track chunk's length stands before its data. ManyTrackSong assembles its own header and a chunk
 * per track. RiffOf wraps a finished file, and WriteSongFile puts any of these results on disk for
 * a program that opens it by DOS path.
 */
#include "SongFiles.h"

#include <fstream>

namespace {

// MIDI chunk lengths need the high byte first, RIFF sizes the low byte first: 6 becomes 0 0 0 6 or
// 6 0 0 0.
void Put32(std::vector<uint8_t>& bytes, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

} // namespace

namespace {

// Adds a format 0 header and the track chunk's head. The track must already end with its
// end-of-track event, as none is added here.
std::vector<uint8_t> StandardFileOf(const std::vector<uint8_t>& track)
{
    std::vector<uint8_t> bytes = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k' };
    Put32(bytes, static_cast<uint32_t>(track.size()), true);
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

} // namespace

std::vector<uint8_t> BarNotesSong(int bars)
{
    // The rest of a bar after a quarter: 288 clocks, 0x82 0x20 as a variable-length number.
    const std::vector<uint8_t> restOfBar = { 0x82, 0x20 };
    std::vector<uint8_t> track;
    for (int bar = 0; bar < bars; ++bar) {
        if (bar == 0)
            track.push_back(0x00);
        else
            track.insert(track.end(), restOfBar.begin(), restOfBar.end());
        // The note-off comes 0x60 = 96 clocks after the note-on, so with the 288 of the rest the
        // next note starts 384 clocks, four quarters, after this one.
        track.insert(track.end(), { 0x90, 60, 100, 0x60, 0x80, 60, 64 });
    }
    // The end follows the last note-off at once: two bars end at clock 480, and zero bars leave
    // only this event.
    track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    return StandardFileOf(track);
}

std::vector<uint8_t> ThreeNoteSong()
{
    const std::vector<uint8_t> track = {
        0x00,
        0x90,
        60,
        100,
        0x60,
        0x80,
        60,
        64, //
        0x00,
        0x90,
        62,
        100,
        0x60,
        0x80,
        62,
        64, //
        0x00,
        0x90,
        64,
        100,
        0x60,
        0x80,
        64,
        64, //
        0x00,
        0xFF,
        0x2F,
        0x00,
    };
    return StandardFileOf(track);
}

std::vector<uint8_t> RiffOf(const std::vector<uint8_t>& standard, const char* form)
{
    std::vector<uint8_t> bytes = { 'R', 'I', 'F', 'F' };
    // The outer size counts all that follows it: the form's 4 bytes, the data chunk's 8-byte head
    // and the file. The 50 bytes of ThreeNoteSong give 62.
    Put32(bytes, static_cast<uint32_t>(4 + 8 + standard.size()), false);
    bytes.insert(bytes.end(), form, form + 4);
    bytes.insert(bytes.end(), { 'd', 'a', 't', 'a' });
    Put32(bytes, static_cast<uint32_t>(standard.size()), false);
    bytes.insert(bytes.end(), standard.begin(), standard.end());
    return bytes;
}

std::string WriteSongFile(
    const platform::testing::TestDesktop& desktop, const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the caller gets the path.
    std::ofstream(desktop.DriveC() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "C:\\" + name;
}

namespace {

// Splits the value into 7-bit groups, lowest first, then writes them highest first with the top
// bit set on all but the last. 288 gives groups 0x20 and 2, written 0x82 0x20; 0 still gives one
// byte. Five groups hold any 32-bit value.
void PutVariable(std::vector<uint8_t>& bytes, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1)
        bytes.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

} // namespace

std::vector<uint8_t> ManyTrackSong(int tracks, int bars)
{
    std::vector<uint8_t> file = { 'M', 'T', 'h', 'd' };
    Put32(file, 6, true);
    file.insert(file.end(), { 0, 1, static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks), 0, 96 });
    for (int t = 0; t < tracks; ++t) {
        const auto channel = static_cast<uint8_t>(t % 16);
        std::vector<uint8_t> track;
        const std::string name = "Track " + std::to_string(t + 1);
        track.insert(track.end(), { 0x00, 0xFF, 0x03, static_cast<uint8_t>(name.size()) });
        track.insert(track.end(), name.begin(), name.end());
        // Each channel its own pace, so the meters differ.
        const uint32_t step = 12u * static_cast<uint32_t>(1 + (t * 7) % 8);
        const uint32_t length = static_cast<uint32_t>(bars) * 4 * 96;
        const auto key = static_cast<uint8_t>(48 + (t * 5) % 36);
        // A note is written only if it ends within the bars: at step 84 one bar of 384 clocks
        // holds four notes and ends at 336.
        for (uint32_t clock = 0; clock + step <= length; clock += step) {
            track.insert(track.end(), { 0x00, static_cast<uint8_t>(0x90 | channel), key, 100 });
            PutVariable(track, step);
            track.insert(track.end(), { static_cast<uint8_t>(0x80 | channel), key, 64 });
        }
        track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });
        file.insert(file.end(), { 'M', 'T', 'r', 'k' });
        Put32(file, static_cast<uint32_t>(track.size()), true);
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}
