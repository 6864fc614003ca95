/*
 * Builds a format 0 MIDI file in memory. Notes become on and off messages sorted by time, and
 * messages become one track of delta times and events behind a header. The timing makes one tick a
 * millisecond, so times go in without conversion. The result is a byte string that may hold zeros,
 * which WriteTestFile stores in binary mode.
 */
#include "platform/testing/MidiFileBuilder.h"

#include <algorithm>
#include <fstream>

namespace platform::testing {

namespace {

    void Put(std::string& out, uint32_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    }

    // Seven bits go in each byte, the highest group first, with the top bit set on all but the
    // last: 200 becomes 0x81 0x48.
    void PutVariable(std::string& out, uint32_t value)
    {
        std::string bytes(1, static_cast<char>(value & 0x7F));
        while (value >>= 7)
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
        out += bytes;
    }

} // namespace

std::string MidiFileWithNotes(const std::vector<TestNote>& notes, uint32_t lengthMs)
{
    struct Timed {
        TimedMessage timed;
        int order; // note-offs before note-ons at the same time
    };
    std::vector<Timed> events;
    for (const TestNote& n : notes) {
        events.push_back({ { n.startMs, static_cast<DWORD>((0x90 | n.channel) | (n.key << 8) | (100 << 16)) }, 1 });
        events.push_back({ { n.startMs + n.durationMs, static_cast<DWORD>((0x80 | n.channel) | (n.key << 8)) }, 0 });
    }
    // When a key is struck again just as its earlier note ends, the off must come first, or it
    // would silence the new note.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) {
        return a.timed.ms != b.timed.ms ? a.timed.ms < b.timed.ms : a.order < b.order;
    });
    std::vector<TimedMessage> messages;
    for (const Timed& e : events)
        messages.push_back(e.timed);
    return MidiFileOf(messages, lengthMs);
}

// Messages must come in ascending time: each is written as its distance from the one before, and a
// step back would wrap to a huge delta.
std::string MidiFileOf(const std::vector<TimedMessage>& messages, uint32_t lengthMs)
{
    std::string track;
    // Tempo: a quarter of 1000 ticks lasts one second, so a tick is a millisecond.
    track += std::string("\x00\xFF\x51\x03\x0F\x42\x40", 7);
    uint32_t now = 0;
    for (const TimedMessage& m : messages) {
        PutVariable(track, m.ms - now);
        now = m.ms;
        const auto status = static_cast<uint8_t>(m.message & 0xFF);
        track += static_cast<char>(status);
        track += static_cast<char>((m.message >> 8) & 0x7F);
        // Program change and channel pressure carry one data byte.
        if ((status & 0xE0) != 0xC0)
            track += static_cast<char>((m.message >> 16) & 0x7F);
    }
    // The end-of-track event waits until lengthMs, or follows at once if the last message is
    // already there or later.
    PutVariable(track, lengthMs > now ? lengthMs - now : 0);
    track += std::string("\xFF\x2F\x00", 3);
    std::string file = "MThd";
    Put(file, 6, 4);
    Put(file, 0, 2);
    Put(file, 1, 2);
    Put(file, 1000, 2);
    file += "MTrk";
    Put(file, static_cast<uint32_t>(track.size()), 4);
    return file + track;
}

void WriteTestFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace platform::testing
