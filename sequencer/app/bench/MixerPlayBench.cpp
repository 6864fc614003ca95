// Figures of KESMO playing in real time (a program, not a test): a 64-track song on sixteen channels
// plays for a while against the capture device while the mixer window's meters and the panes repaint
// at their own rates. Reported: the share of notes that reached the device within 1 ms of their due
// time, the share of one core that the interrupt-time work (the engine's 1 ms tick) took, and the
// CPU time a hypervisor took from the machine meanwhile (ticks that fall in it come late however
// the threads are scheduled).
// BENCH_HIDE_MIXER=1 in the environment hides the mixer window for a run to compare with.

#include "SongFiles.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/HostSteal.h"
#include "platform/testing/TestDesktop.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTracks = 64;
constexpr int kBars = 16; // 32 s at 120 beats per minute
constexpr uint64_t kPlayMs = 20000;
constexpr WPARAM kPlay = 14005;
constexpr WPARAM kStop = 14006;
constexpr UINT kWaitTimer = 1;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mixer play bench: %s\n", what);
        std::exit(1);
    }
}

LRESULT WaitProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Lets the desktop's tasks and interrupts run in real time until the clock reaches `untilMs`.
void RunFor(platform::testing::TestDesktop& desktop, uint64_t untilMs)
{
    WNDCLASS waitClass;
    waitClass.lpfnWndProc = WaitProc;
    waitClass.lpszClassName = "BenchWait";
    RegisterClass(&waitClass);
    const HWND waiter = CreateWindow("BenchWait", "", 0, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetTimer(waiter, kWaitTimer, 10, nullptr);
    MSG msg;
    while (desktop.ElapsedMs() < untilMs && GetMessage(&msg, HWND(), 0, 0))
        DispatchMessage(&msg);
    KillTimer(waiter, kWaitTimer);
    DestroyWindow(waiter);
}

} // namespace

int main()
{
    platform::testing::TestDesktopOptions options;
    options.realTime = true;
    platform::testing::TestDesktop desktop(options);
    const std::string song = WriteSongFile(desktop, "BAND.MID", ManyTrackSong(kTracks, kBars));
    Require(WinExec(("KESMO " + song).c_str(), SW_SHOWNORMAL) >= 32, "KESMO did not start");
    const HWND main = FindWindow("MIDI Kesmotron", nullptr);
    Require(IsWindow(main), "no main window");
    HWND mixer;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 16))
            mixer = child;
    Require(IsWindow(mixer), "no mixer window");
    if (std::getenv("BENCH_HIDE_MIXER"))
        ShowWindow(mixer, SW_HIDE);
    desktop.Midi().ClearRecords();

    const platform::testing::HostStealMeter steal;
    const uint64_t busyBefore = desktop.InterruptBusyUs();
    const uint64_t startMs = desktop.ElapsedMs();
    SendMessage(main, WM_COMMAND, kPlay, 0);
    RunFor(desktop, startMs + kPlayMs);
    const uint64_t busyUs = desktop.InterruptBusyUs() - busyBefore;
    const uint64_t elapsedUs = (desktop.ElapsedMs() - startMs) * 1000;
    SendMessage(main, WM_COMMAND, kStop, 0);

    std::vector<int64_t> lateUs;
    size_t onTime = 0;
    for (const auto& record : desktop.Midi().Records()) {
        const bool noteOn = (record.message & 0xF0) == 0x90 && ((record.message >> 16) & 0xFF) != 0;
        if (record.kind != platform::testing::MidiOutRecord::Kind::Short || !noteOn || !record.atInterrupt)
            continue;
        const int64_t late = static_cast<int64_t>(record.arrivedUs) - static_cast<int64_t>(record.ms * 1000);
        lateUs.push_back(late);
        onTime += late < 1000 ? 1 : 0;
    }
    Require(!lateUs.empty(), "no notes were played");
    std::sort(lateUs.begin(), lateUs.end());
    const auto percentile = [&](double p) {
        return lateUs[std::min(lateUs.size() - 1, static_cast<size_t>(p * static_cast<double>(lateUs.size())))];
    };
    std::printf("KESMO, %d tracks on 16 channels, mixer window %s, %.1f s of real time\n", kTracks,
        std::getenv("BENCH_HIDE_MIXER") ? "hidden" : "shown", static_cast<double>(elapsedUs) / 1e6);
    std::printf("notes played: %zu\n", lateUs.size());
    std::printf("notes within 1 ms of their due time: %.3f %% (goal 99.9 %%)\n",
        100.0 * static_cast<double>(onTime) / static_cast<double>(lateUs.size()));
    std::printf("lateness: median %lld us, 99th percentile %lld us, worst %lld us\n",
        static_cast<long long>(percentile(0.5)), static_cast<long long>(percentile(0.99)),
        static_cast<long long>(lateUs.back()));
    std::printf("interrupt-time work (the tick): %.3f %% of one core\n",
        100.0 * static_cast<double>(busyUs) / static_cast<double>(elapsedUs));
    if (const auto stolenMs = steal.StolenMs())
        std::printf("CPU time the host took from this machine meanwhile: %" PRIu64 " ms\n", *stolenMs);

    PostMessage(main, WM_CLOSE, 0, 0);
    RunFor(desktop, desktop.ElapsedMs() + 300);
    return 0;
}
