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
        uint32_t ms;
        int order; // note-offs before note-ons at the same time
        uint8_t status, key, velocity;
    };
    std::vector<Timed> events;
    for (const TestNote& n : notes) {
        events.push_back({ n.startMs, 1, static_cast<uint8_t>(0x90 | n.channel), n.key, 100 });
        events.push_back({ n.startMs + n.durationMs, 0, static_cast<uint8_t>(0x80 | n.channel), n.key, 0 });
    }
    std::stable_sort(events.begin(), events.end(),
        [](const Timed& a, const Timed& b) { return a.ms != b.ms ? a.ms < b.ms : a.order < b.order; });
    std::string track;
    // Tempo: a quarter of 1000 ticks lasts one second, so a tick is a millisecond.
    track += std::string("\x00\xFF\x51\x03\x0F\x42\x40", 7);
    uint32_t now = 0;
    for (const Timed& e : events) {
        PutVariable(track, e.ms - now);
        now = e.ms;
        track += static_cast<char>(e.status);
        track += static_cast<char>(e.key);
        track += static_cast<char>(e.velocity);
    }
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
