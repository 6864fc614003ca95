// What one desktop keeps of each start and end of a program: starts the program, lets it settle,
// closes its windows and waits for its end, many times over on one test desktop (keeping no call
// logs, as a desktop outside the tests), and prints how the heap in use, the anonymous memory, the
// mappings, the handle values in use and the task records grew per start after the first few. A start
// that fails, or that changes the windows of the program left beside, ends the run.
//   start_growth PROGRAM [STARTS] [BESIDE] [CARD]
// BESIDE: a program left running meanwhile (BRISANTA; "-" for none); CARD: the card profile the
// sound card poses as (KARAOKE for CROONA).

#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Starts before this many are left out of the growth: caches and first loads fill up there.
constexpr int kWarmUpStarts = 10;
constexpr uint64_t kSettleMs = 3000; // KESMO's splash ends after 2.5 s
constexpr uint64_t kEndLimitMs = 10000;

struct Sample {
    long long heapBytes = 0; // malloc's blocks in use, small and mapped
    long long anonKb = 0; // resident anonymous memory
    long long mappings = 0;
    long long handles = 0;
    long long taskRecords = 0;
};

long long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + std::string(key).size());
    return 0;
}

Sample Take(const platform::testing::TestDesktop& desktop)
{
    const struct mallinfo2 info = mallinfo2();
    Sample s;
    s.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
    s.anonKb = StatusKb("RssAnon:");
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        ++s.mappings;
    s.handles = static_cast<long long>(desktop.HandlesInUse());
    s.taskRecords = static_cast<long long>(desktop.TaskRecords());
    return s;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The top-level windows of the program left beside, with their titles, which no start may change.
std::vector<std::pair<HWND, std::string>> Titled(const std::vector<HWND>& windows)
{
    std::vector<std::pair<HWND, std::string>> titled;
    for (HWND hwnd : windows) {
        char title[128] = {};
        GetWindowText(hwnd, title, sizeof title);
        titled.emplace_back(hwnd, title);
    }
    return titled;
}

enum class Run { Closed, EndedAlone, Failed };

// Starts the program and ends it as a person would, by closing the windows it shows.
Run StartAndClose(platform::testing::TestDesktop& desktop, const std::string& program)
{
    const std::vector<HWND> before = TopLevelWindows();
    if (WinExec(program.c_str(), SW_SHOWNORMAL) < 32)
        return Run::Failed;
    desktop.RunUntil([] { return false; }, desktop.ElapsedMs() + kSettleMs);
    HTASK task;
    for (HWND hwnd : TopLevelWindows()) {
        if (std::find(before.begin(), before.end(), hwnd) != before.end())
            continue;
        task = GetWindowTask(hwnd);
        if (IsWindowVisible(hwnd))
            PostMessage(hwnd, WM_CLOSE, 0, 0);
    }
    if (!task)
        return Run::EndedAlone;
    return desktop.RunUntil([task] { return !IsTask(task); }, desktop.ElapsedMs() + kEndLimitMs) ? Run::Closed
                                                                                                 : Run::Failed;
}

void PrintGrowth(const char* what, long long first, long long last, int starts, const char* unit)
{
    std::printf("%-22s %12lld -> %12lld %s   %+10.1f %s per start\n", what, first, last, unit,
        static_cast<double>(last - first) / starts, unit);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_growth PROGRAM [STARTS] [BESIDE] [CARD]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int starts = argc > 2 ? std::atoi(argv[2]) : 100;
    if (starts <= kWarmUpStarts) {
        std::fprintf(stderr, "start_growth: give more than %d starts\n", kWarmUpStarts);
        return 2;
    }
    platform::testing::TestDesktop desktop({ .keepCallLogs = false });
    if (argc > 4)
        platform::testing::UseCardProfile(platform::testing::CardProfileNamed(argv[4]));
    if (argc > 3 && std::string(argv[3]) != "-" && WinExec(argv[3], SW_SHOWNORMAL) < 32) {
        std::fprintf(stderr, "start_growth: %s did not start\n", argv[3]);
        return 1;
    }
    desktop.RunUntil([] { return false; }, desktop.ElapsedMs() + kSettleMs);
    const std::vector<std::pair<HWND, std::string>> beside = Titled(TopLevelWindows());
    Sample warm;
    int endedAlone = 0;
    for (int i = 1; i <= starts; ++i) {
        const Run run = StartAndClose(desktop, program);
        endedAlone += run == Run::EndedAlone;
        if (run == Run::Failed) {
            std::fprintf(stderr, "start_growth: start %d of %s did not start or end\n", i, program.c_str());
            return 1;
        }
        if (Titled(TopLevelWindows()) != beside) {
            std::fprintf(stderr, "start_growth: start %d of %s changed the windows left beside it\n", i, program.c_str());
            return 1;
        }
        // The capture device's record of every MIDI message is the tests' alone: a desktop outside
        // them plays through the synthesizer and keeps nothing.
        desktop.Midi().ClearRecords();
        if (i == kWarmUpStarts)
            warm = Take(desktop);
    }
    const Sample last = Take(desktop);
    const int measured = starts - kWarmUpStarts;
    std::printf("%s, starts %d to %d (%d of all ended before showing a window):\n", program.c_str(), kWarmUpStarts,
        starts, endedAlone);
    PrintGrowth("heap in use", warm.heapBytes, last.heapBytes, measured, "B");
    PrintGrowth("anonymous resident", warm.anonKb, last.anonKb, measured, "kB");
    PrintGrowth("mappings", warm.mappings, last.mappings, measured, "");
    PrintGrowth("handle values in use", warm.handles, last.handles, measured, "");
    PrintGrowth("task records", warm.taskRecords, last.taskRecords, measured, "");
    return 0;
}
