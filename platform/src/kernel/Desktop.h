#pragma once
// The desktop: the tasks of one user session with their CPU baton, clock, modules and windows.

#include "kernel/ModuleRegistry.h"
#include "kernel/Scheduler.h"
#include "kernel/Task.h"
#include "kernel/Timeline.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class WindowManager;

struct DesktopOptions {
    bool virtualTime = false;
    uint32_t startMs = 0;
    std::filesystem::path moduleDir; // empty: the suite's module folder
    std::vector<std::filesystem::path> extraModuleDirs; // searched after it (test modules)
    bool installScreenSavers = true; // copy the savers' files into the Windows folder at the start
    // Keep a record of every call to the sound card, the CD-ROM, the MCI and the help engine, for
    // tests to read. A desktop that runs for weeks keeps none.
    bool keepCallLogs = false;
};

class Desktop {
public:
    explicit Desktop(DesktopOptions options);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The running desktop; null before one starts.
    static Desktop* Current();
    // The running desktop, for the programs' calls, which are made only while one runs.
    static Desktop& Running();
    // Counts the desktops this process started, so per-desktop state can tell a new one.
    [[nodiscard]] uint64_t Serial() const { return m_serial; }

    Scheduler& Sched() { return m_scheduler; }
    Timeline& Clock() { return m_timeline; }
    // On real time: the microseconds the interrupt thread spent running what fell due.
    [[nodiscard]] uint64_t InterruptBusyUs() const { return m_interruptBusyUs; }
    ModuleRegistry& Modules() { return m_modules; }
    WindowManager& Windows() { return *m_windows; }

    // The calling thread joins the desktop as a task and holds the baton until it detaches.
    Task& AttachCurrentThread(const char* name);
    void DetachCurrentThread();

    // Starts a program instance as a new task and runs it until its first idle wait. Returns the
    // instance handle, or an error code below 32.
    UINT Exec(LPCSTR commandLine, UINT showCommand);

    // Ends another program's task where it stands, as a task manager's End Task does: its code
    // never runs again, its windows, timers, hooks, devices and libraries go, and whoever waits on
    // it goes on (a message sent to it answers 0). False for the caller itself, a thread that joined
    // the desktop, or a task that has ended.
    bool Kill(Task& victim);

    // LoadLibrary and FreeLibrary as the calling task makes them: what a task loaded and did not free
    // goes when it is killed.
    HINSTANCE LoadLibraryForTask(LPCSTR name);
    void FreeLibraryForTask(HINSTANCE library);

    [[nodiscard]] Task* FindTask(HTASK handle) const;
    template <class Fn> void ForEachTask(Fn fn)
    {
        for (auto& t : m_tasks)
            if (!t->ended)
                fn(*t);
    }
    [[nodiscard]] bool HasRunningPrograms() const;
    // The tasks the desktop keeps a record of, ended ones whose threads have not yet gone included.
    [[nodiscard]] size_t TaskRecords() const { return m_tasks.size(); }

    // Waits at a switch point until `done` holds, handling messages sent to the task meanwhile.
    void WaitUntil(Task& self, const std::function<bool()>& done);
    // Handles every message sent to the task from another task; true when it handled any.
    bool ProcessIncomingSends(Task& self);
    // The task reached an idle wait: whoever waits for that goes on.
    void NoteIdle(Task& self);
    // On virtual time, the joined thread that moves the time (the test) can wait for nothing: it
    // alone advances the clock, so when it is about to wait with its queue empty, nothing sent to it
    // and no other task ready to run, the wait would never end.
    [[nodiscard]] bool WaitWouldHang(const Task& self) const;
    void Wake(Task& task);

    // Schedules `action` at `dueMs` on the clock, run at interrupt time holding the baton.
    Timeline::EventId ScheduleInterrupt(uint64_t dueMs, std::function<void()> action);
    // Schedules task-level work (waking a task for its window timer).
    Timeline::EventId ScheduleTaskEvent(uint64_t dueMs, std::function<void()> action);

    // An interrupt point, at the start of a call a task may make many of in one go (sends, paints):
    // an interrupt waiting for the CPU runs now, as it would have come in on the original, and the
    // task goes on without another task running meanwhile. The one lock an interrupt waits on is thus
    // held only between such points, never for a whole repaint.
    void InterruptPoint();

    // Virtual time, driven by the task that holds the baton (the test).
    void RunUntilIdle();
    void AdvanceTo(uint64_t ms);
    bool RunUntil(const std::function<bool()>& condition, uint64_t limitMs);

    [[nodiscard]] bool KeepsCallLogs() const { return m_keepCallLogs; }
    bool Terminating() const { return m_terminating; }
    // Ends every task: their message loops see WM_QUIT.
    void Shutdown();

private:
    Task& NewTask(std::string name);
    // Drops the records of ended tasks whose threads no longer need them.
    void ForgetEndedTasks();
    void RunTask(Task& task, HINSTANCE previous);
    void EndTask(Task& task);
    void FreeImports(Task& task);
    // What a killed task held that the platform keeps account of: its own libraries, its global blocks.
    void FreeKilledTaskHoldings(Task& victim);
    // Messages the victim sent stop waiting for it; messages sent to it are answered 0.
    void CutSends(Task& victim);
    void InterruptLoop();
    void FireDue(uint64_t limitMs);

    Scheduler m_scheduler;
    Timeline m_timeline;
    ModuleRegistry m_modules;
    uint64_t m_serial = 0;
    bool m_keepCallLogs = false;
    std::unique_ptr<WindowManager> m_windows;
    std::vector<std::unique_ptr<Task>> m_tasks;
    std::atomic<bool> m_terminating { false };
    std::atomic<bool> m_stopInterrupts { false };
    std::atomic<uint64_t> m_interruptBusyUs { 0 };
    Runner m_interruptRunner { "interrupt" };
    std::thread m_interruptThread;
};

// The task whose thread is calling; null outside the desktop.
[[nodiscard]] Task* CurrentTask();
// True inside a callback at interrupt time.
[[nodiscard]] bool InInterrupt();
// The due time (ms since the start) of the running interrupt callback: on real time it may run late.
[[nodiscard]] uint64_t InterruptDueMs();
// The running desktop keeps a record of device calls for tests (DesktopOptions::keepCallLogs).
[[nodiscard]] bool CallLogsKept();

} // namespace platform
