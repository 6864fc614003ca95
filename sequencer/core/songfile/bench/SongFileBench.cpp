// Benchmarks of the song file reader and writer on a Standard MIDI File of 1,000,000 events: 16 tracks
// of 62,500 channel messages each (notes of one to four voices, half the tracks in running status),
// at division 480, read at the song's 192 clocks per quarter; and of reading files of 8,000 to 32,000
// time signatures.
//
//   songfile_bench [--bench_file=PATH] [benchmark flags]
// With --bench_file the file is also written to PATH, so that another reader can be timed on it.

#include "sequencer/host/SongHost.h"

#include "sequencer/songfile/SongFileCodes.h"
#include "sequencer/songfile/SongWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 16;
constexpr int kEventsPerTrack = 62500;
constexpr uint16_t kDivision = 480;
constexpr uint16_t kPpq = 192;

// Splits the value into 7-bit groups, lowest first, then puts them out highest first with bit 7
// set on all but the last byte. 480 is 3 * 128 + 96 and becomes 0x83 0x60; 0 still gives one byte,
// because the loop body runs before its test.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

// Puts the low bytes of the value, highest first; what does not fit in the given count is dropped.
// The division 480 in two bytes is 0x01 0xE0.
void PutBE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> TrackEvents(int track)
{
    std::vector<uint8_t> events;
    const auto channel = static_cast<uint8_t>(track);
    const bool running = track % 2 == 1;
    // The seed depends on the track number alone, so each run builds the same file and timings can
    // be compared.
    uint32_t seed = 12345u + static_cast<uint32_t>(track);
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    int written = 0;
    // Each pass adds two events per voice, and the cap at half of what is left makes the count
    // land exactly on kEventsPerTrack. That constant must stay even: with one event left the cap
    // would give 0 voices and the loop would not end.
    while (written < kEventsPerTrack) {
        // A chord of up to four notes, held, then released; note-offs as note-ons of velocity 0.
        const int voices = static_cast<int>(std::min<uint32_t>(1 + next(4), (kEventsPerTrack - written) / 2));
        uint8_t notes[4];
        for (int v = 0; v < voices; ++v) {
            notes[v] = static_cast<uint8_t>(36 + next(60));
            // Only the first voice draws a delta, 10 to 209 ticks; the others follow at 0, so the
            // chord starts together.
            PutVarLen(events, v == 0 ? 10 + next(200) : 0);
            // The count of written events moves only after the whole chord, so on a running-status
            // track every note-on of the first chord still carries the status byte; everything
            // after them omits it.
            if (!running || written == 0)
                events.push_back(static_cast<uint8_t>(0x90 | channel));
            events.push_back(notes[v]);
            // Velocity starts at 1, because a note-on of velocity 0 would be a release.
            events.push_back(static_cast<uint8_t>(1 + next(127)));
        }
        for (int v = 0; v < voices; ++v) {
            PutVarLen(events, v == 0 ? 20 + next(900) : 0);
            if (!running)
                events.push_back(static_cast<uint8_t>(0x90 | channel));
            events.push_back(notes[v]);
            events.push_back(0);
        }
        written += 2 * voices;
    }
    PutVarLen(events, 0);
    events.insert(events.end(), { 0xFF, 0x2F, 0x00 });
    return events;
}

const std::vector<uint8_t>& MillionEventFile()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 };
        PutBE(bytes, kTracks + 1, 2);
        PutBE(bytes, kDivision, 2);
        // Tempo 500,000 microseconds per quarter, which is 120 beats per minute, then 4/4, then
        // the end of the track.
        const std::vector<uint8_t> conductor { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x04,
            0x02, 0x18, 0x08, 0x00, 0xFF, 0x2F, 0x00 };
        for (int track = -1; track < kTracks; ++track) {
            const std::vector<uint8_t> events = track < 0 ? conductor : TrackEvents(track);
            bytes.insert(bytes.end(), { 'M', 'T', 'r', 'k' });
            PutBE(bytes, static_cast<uint32_t>(events.size()), 4);
            bytes.insert(bytes.end(), events.begin(), events.end());
        }
        return bytes;
    }();
    return file;
}

// One conductor chunk of time signatures, 4/4 and 3/4 in turn, one on every bar line.
std::vector<uint8_t> MeterChangeFile(int meters)
{
    std::vector<uint8_t> events;
    for (int i = 0; i < meters; ++i) {
        // The delta is the length of the bar before: an odd index follows a 4/4 bar of 1920 ticks,
        // an even one a 3/4 bar of 1440. Any other length would put the changes off the bar lines.
        PutVarLen(events, i == 0 ? 0 : (i % 2 == 1 ? 4 * kDivision : 3 * kDivision));
        events.insert(events.end(), { 0xFF, 0x58, 0x04, static_cast<uint8_t>(i % 2 == 0 ? 4 : 3), 0x02, 0x18, 0x08 });
    }
    PutVarLen(events, 0);
    events.insert(events.end(), { 0xFF, 0x2F, 0x00 });
    std::vector<uint8_t> bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1 };
    PutBE(bytes, kDivision, 2);
    bytes.insert(bytes.end(), { 'M', 'T', 'r', 'k' });
    PutBE(bytes, static_cast<uint32_t>(events.size()), 4);
    bytes.insert(bytes.end(), events.begin(), events.end());
    return bytes;
}

SongHost* g_host = nullptr;
std::string g_dosPath;

void LoadFromFile(benchmark::State& state)
{
    for (auto _ : state) {
        BufReader reader(g_dosPath.c_str());
        const SongLoad load = g_host->Load(reader, kPpq);
        if (load.result != LOAD_OK)
            state.SkipWithError(load.reason.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kEventsPerTrack);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MillionEventFile().size()));
}

void LoadFromMemory(benchmark::State& state)
{
    // The file is built before the loop and stays alive as a static, as the reader needs; a new
    // reader per iteration starts again at the first byte.
    const std::vector<uint8_t>& file = MillionEventFile();
    for (auto _ : state) {
        BufReader reader(file.data(), static_cast<uint32_t>(file.size()));
        const SongLoad load = g_host->Load(reader, kPpq);
        if (load.result != LOAD_OK)
            state.SkipWithError(load.reason.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kEventsPerTrack);
}

// Loading time against the number of meter changes: it grows in step with them.
void LoadMeterChanges(benchmark::State& state)
{
    const std::vector<uint8_t> file = MeterChangeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BufReader reader(file.data(), static_cast<uint32_t>(file.size()));
        const SongLoad load = g_host->Load(reader, kPpq);
        if (load.result != LOAD_OK)
            state.SkipWithError(load.reason.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteStandard(benchmark::State& state)
{
    const std::vector<uint8_t>& file = MillionEventFile();
    BufReader reader(file.data(), static_cast<uint32_t>(file.size()));
    // Loading is done once, outside the timing; an error reported here keeps the loop below from
    // running.
    if (g_host->Load(reader, kPpq).result != LOAD_OK)
        state.SkipWithError("the file did not load");
    for (auto _ : state) {
        SongWriter writer(g_host->TheSong(), kFormatStandard);
        if (!writer.WriteSong())
            state.SkipWithError("the song was not written");
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kEventsPerTrack);
}

BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteStandard)->Unit(benchmark::kMillisecond);
// Each size doubles the one before, so linear growth shows as a doubled time and a level item
// rate.
BENCHMARK(LoadMeterChanges)->Arg(8'000)->Arg(16'000)->Arg(32'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::string keepPath;
    for (int i = 1; i < argc; ++i) {
        // 13 is the length of the flag with its equals sign. The last such flag wins, and one with
        // nothing after the sign counts as not given.
        if (std::strncmp(argv[i], "--bench_file=", 13) == 0)
            keepPath = argv[i] + 13;
    }
    SongHost host;
    if (!host.Ready()) {
        std::fprintf(stderr, "songfile_bench: %s\n", host.Error().c_str());
        return 1;
    }
    const std::vector<uint8_t>& file = MillionEventFile();
    const std::filesystem::path path = keepPath.empty()
        ? std::filesystem::temp_directory_path() / "songfile-bench-1m.mid"
        : std::filesystem::path(keepPath);
    // The stream is a temporary, so the file is closed at the end of this statement, before a
    // benchmark opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    g_host = &host;
    g_dosPath = DosPathOf(path);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keepPath.empty())
        std::filesystem::remove(path);
    return 0;
}
