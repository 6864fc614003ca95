// How late multimedia timer callbacks start on a real-time desktop: ten seconds of a 1 ms periodic
// event with the desktop's task idle, then ten seconds with it computing and yielding only every
// 20 ms (callbacks wait for the CPU until then, as on the original cooperative system).

#include "kernel/Desktop.h"
#include "mm/DesktopEpoch.h"
#include "platform/Messages.h"
#include "platform/Multimedia.h"
#include "platform/Tasks.h"
#include "platform/testing/HostSteal.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPhase = std::chrono::seconds(10);
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
constexpr UINT kDoneMessage = 0x0400; // WM_USER

// What the timer callback and the measuring task share during one run. The callback gets its
// address as user data.
struct Phase {
    Clock::time_point epoch;
    Clock::time_point end;
    std::vector<int64_t> latenessUs;
    HTASK task;
    bool done = false;
};

void OnTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* phase = reinterpret_cast<Phase*>(user);
    // The clock is read before anything else, so the callback's own work does not count as
    // lateness.
    Clock::time_point now = Clock::now();
    // The due time is an offset from the desktop's epoch. Due at 5000 ms and started at 5000.25 ms
    // gives 250 microseconds.
    Clock::time_point due = phase->epoch + std::chrono::milliseconds(platform::InterruptDueMs());
    phase->latenessUs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now - due).count());
    // The timer goes on firing until it is killed, so done makes sure that the end is posted only
    // once.
    if (now >= phase->end && !phase->done) {
        phase->done = true;
        PostAppMessage(phase->task, kDoneMessage, 0, 0);
    }
}

// Some arithmetic that the compiler cannot drop.
double Compute(double seed)
{
    for (int i = 0; i < 1000; ++i)
        seed = std::sin(seed) * 1.0001 + 0.5;
    return seed;
}

void Report(const char* name, std::vector<int64_t> lateness, std::optional<uint64_t> stolenMs)
{
    // A run whose timer could not be set has no values, and back() and the quantiles need at least
    // one.
    if (lateness.empty())
        return;
    std::sort(lateness.begin(), lateness.end());
    // Picks an element by rank without interpolating: of 10000 sorted values, 0.99 * 9999 =
    // 9899.01 selects index 9899.
    auto at = [&](double q) { return lateness[static_cast<size_t>(q * static_cast<double>(lateness.size() - 1))]; };
    std::printf("%-6s callbacks %6zu  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms\n", name, lateness.size(),
        static_cast<double>(at(0.5)) / 1000.0, static_cast<double>(at(0.99)) / 1000.0,
        static_cast<double>(lateness.back()) / 1000.0);
    if (stolenMs)
        std::printf("%-6s CPU time the host took from this machine meanwhile: %" PRIu64 " ms\n", name, *stolenMs);
}


std::vector<int64_t> RunPhase(Clock::time_point epoch, bool busy)
{
    // A local that the callback writes to, so the timer has to be killed before this function
    // returns.
    Phase phase;
    phase.epoch = epoch;
    phase.task = GetCurrentTask();
    // Ten seconds at 1 ms make about 10000 entries; twice that spares the callback a reallocation,
    // which would disturb the timing.
    phase.latenessUs.reserve(20000);
    phase.end = Clock::now() + kPhase;
    UINT id = timeSetEvent(1, 1, &OnTick, reinterpret_cast<DWORD_PTR>(&phase), TIME_PERIODIC);
    if (id == 0) {
        std::fprintf(stderr, "timeSetEvent failed\n");
        return {};
    }
    if (busy) {
        double sink = 0;
        auto nextYield = Clock::now() + kYieldEvery;
        // The flag changes when callbacks get to run, which the Yield below allows.
        while (!phase.done) {
            sink = Compute(sink);
            if (Clock::now() >= nextYield) {
                Yield();
                // Counted from after the Yield, so time spent in waiting callbacks does not
                // shorten the next 20 ms of computing.
                nextYield = Clock::now() + kYieldEvery;
            }
        }
        // Printing the result gives the computation a visible use, so it cannot be removed.
        std::printf("(busy result %.3f)\n", sink);
    }
    MSG msg;
    // The idle run spends its ten seconds here. After a busy run the message has already been
    // posted, and the loop just takes it out of the queue.
    while (GetMessage(&msg, HWND(), 0, 0) && msg.message != kDoneMessage)
        DispatchMessage(&msg);
    (void)timeKillEvent(id);
    return phase.latenessUs;
}

void MeasurePhase(const char* name, Clock::time_point epoch, bool busy)
{
    // Made before the run and read after it, so the stolen time covers the same stretch as the
    // callbacks.
    const platform::testing::HostStealMeter steal;
    std::vector<int64_t> lateness = RunPhase(epoch, busy);
    Report(name, std::move(lateness), steal.StolenMs());
}

} // namespace

int main()
{
    platform::Desktop desktop(platform::DesktopOptions {});
    desktop.AttachCurrentThread("BENCH");
    // A failure is only reported; the runs still go ahead at the resolution there is.
    if (timeBeginPeriod(1) != TIMERR_NOERROR)
        std::fprintf(stderr, "timeBeginPeriod(1) failed\n");
    // The same epoch serves both runs, since the due times count from the desktop's start and not
    // from a run's.
    Clock::time_point epoch = platform::mm::DesktopEpoch();
    std::printf("1 ms periodic timer, lateness of each callback's start against its due time, 10 s per run\n");
    MeasurePhase("idle", epoch, false);
    MeasurePhase("busy", epoch, true);
    (void)timeEndPeriod(1);
    desktop.Shutdown();
    desktop.DetachCurrentThread();
    return 0;
}
