// From launching KESMO to its first idle wait: WinExec returns exactly then. Each run starts the
// program on a fresh test desktop (drive C: empty, capture MIDI devices) and closes it again.

#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <benchmark/benchmark.h>

namespace {

void LaunchToFirstIdle(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        platform::testing::TestDesktop desktop;
        state.ResumeTiming();
        const UINT started = WinExec("KESMO", SW_SHOWNORMAL);
        state.PauseTiming();
        if (started < 32) {
            state.SkipWithError("KESMO did not start");
            break;
        }
        if (HWND main = FindWindow("MIDI Kesmotron", nullptr))
            PostMessage(main, WM_CLOSE, 0, 0);
        desktop.RunUntilIdle();
        state.ResumeTiming();
    }
}

BENCHMARK(LaunchToFirstIdle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
