// Figures of the playback clock (a program, not a test): what one millisecond's tick costs while 64
// busy tracks play, against the same tick with the transport stopped, on virtual time against the
// capture device. The tick runs on the desktop's interrupt thread, so the figures are wall time of
// the whole millisecond; the difference is the tick's own work. At one tick a millisecond, the cost
// per tick in microseconds is also the thousandths of a second of CPU per second of playback.

#include "engine/EngineClient.h"
#include "platform/Messages.h"
#include "platform/testing/TestDesktop.h"
#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/EngineImports.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int16_t kTracks = 64;
constexpr uint32_t kSongClocks = 192 * 2 * 60; // a minute at 120 beats per minute
constexpr uint32_t kNoteSpacing = 24; // a note every 32nd
constexpr uint32_t kControllerSpacing = 12;

platform::testing::TestDesktop* g_desktop = nullptr;
EngineClient* g_client = nullptr;
size_t g_messagesSent = 0;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "tick bench: %s\n", what);
        std::exit(1);
    }
}

void Insert(EventCursor& cursor, uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2, uint16_t duration)
{
    TimedEvent event;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    event.data3 = 64;
    event.extra = duration;
    event.time = clock;
    Require(EngInsertInOrder(&cursor, &event) == 0, "an event could not be stored");
}

// Every track plays a 32nd note and two controller changes per 32nd, each on its own channel.
void BuildSong(TrackTable& tracks)
{
    for (int16_t index = 0; index < kTracks; ++index) {
        Require(tracks.NewTrack(index, false), "a track could not be made");
        Track& track = *tracks.At(index);
        track.channel = static_cast<uint8_t>(index % 16);
        track.events = SequencerList::Create<TrackEventList>();
        EventCursor cursor;
        Require(EngCursorAttach(&cursor, track.events, kLockExclusive) == 0, "a track could not be written");
        const auto channel = track.channel;
        for (uint32_t clock = 0; clock < kSongClocks; clock += kControllerSpacing) {
            if (clock % kNoteSpacing == 0)
                Insert(cursor, clock, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(36 + clock % 48), 100,
                    kNoteSpacing / 2);
            Insert(cursor, clock, static_cast<uint8_t>(0xB0 | channel), 1, static_cast<uint8_t>(clock % 128), 0);
        }
        DetachCursor(cursor, 0);
    }
}

void Restart()
{
    TransportCommand(TC_STOP, 0, nullptr);
    g_client->song.transport.clock = 0;
    g_messagesSent += g_desktop->Midi().ShortMessages().size();
    g_desktop->Midi().ClearRecords();
    Require(TransportCommand(TC_PLAY, 0, nullptr) == 1, "the transport did not start");
}

void TickWhilePlaying(benchmark::State& state)
{
    Restart();
    g_messagesSent = 0;
    for (auto _ : state) {
        g_desktop->Advance(1);
        if (g_client->song.transport.clock >= kSongClocks) {
            state.PauseTiming();
            Restart();
            state.ResumeTiming();
        }
    }
    g_messagesSent += g_desktop->Midi().ShortMessages().size();
    TransportCommand(TC_STOP, 0, nullptr);
    state.counters["messages/tick"]
        = benchmark::Counter(static_cast<double>(g_messagesSent) / static_cast<double>(state.iterations()));
}

void TickStopped(benchmark::State& state)
{
    TransportCommand(TC_STOP, 0, nullptr);
    for (auto _ : state)
        g_desktop->Advance(1);
}

BENCHMARK(TickWhilePlaying)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(TickStopped)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    platform::testing::TestDesktop desktop;
    g_desktop = &desktop;
    const HINSTANCE engine = LoadLibrary("KESMOENG");
    Require(engine.value >= 32 && BindEngineImports(engine), "KESMOENG did not load");
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "TickBenchMain";
    RegisterClass(&windowClass);
    void* block = EngineAllocZeroed(sizeof(EngineClient));
    Require(block, "no memory for the client");
    g_client = new (block) EngineClient();
    g_client->mainWindow
        = CreateWindow("TickBenchMain", "main", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetSequencerClient(g_client);
    Require(EngRegisterClient(g_client) == 1, "the client was not registered");
    Require(g_client->song.tracks, "the song has no track table");
    BuildSong(*g_client->song.tracks);
    Require(OpenDevices(OD_MIDIOUT | OD_REPORT_OUT) == 0, "the devices did not open");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    CloseDevices();
    SetSequencerClient(nullptr);
    g_client->~EngineClient();
    EngineFree(g_client);
    FreeLibrary(engine);
    return 0;
}
