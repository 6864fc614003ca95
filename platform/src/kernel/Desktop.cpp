/*
 * Runs programs as cooperative tasks, each on its own thread, with a scheduler baton that lets one
 * run at a time. Exec starts a program and RunTask carries it from its imports to its end; Kill
 * ends one from outside. Messages sent between tasks wait in the receiver's queue and are served
 * whenever it waits. Timed events come from a timeline, fired by an interrupt thread in real time
 * or by AdvanceTo in virtual time. Most methods therefore expect the caller to hold the baton.
 */
#include "kernel/Desktop.h"

#include "card/VirtualCard.h"
#include "kernel/DesktopServices.h"
#include "kernel/HandleValues.h"
#include "kernel/memory/GlobalHeap.h"
#include "kernel/RealTime.h"
#include "kernel/ScreenSaverFiles.h"
#include "kernel/TaskAllocations.h"
#include "mm/MmSystem.h"
#include "user/WindowManager.h"

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {

    // One desktop at a time: the constructor sets this and the destructor clears it.
    Desktop* g_desktop = nullptr;
    // The task that the calling thread runs as; null on the interrupt thread and on threads that
    // have not joined.
    thread_local Task* t_task = nullptr;
    // A depth and not a flag, so leaving a nested interrupt does not end the outer one.
    thread_local int t_interruptDepth = 0;
    thread_local uint64_t t_interruptDueMs = 0;

    // A loop that hands the CPU round this often without time or anything else moving on is spinning.
    constexpr unsigned kSpinLimit = 2'000'000;

    std::filesystem::path DefaultModuleDir()
    {
        // Tries a non-empty environment variable, then a "modules" directory beside the binary
        // this function was loaded from, then the built-in default. Passing its own address to
        // dladdr is what finds that binary.
        if (const char* env = std::getenv("QOR_MODULE_DIR"); env && *env)
            return env;
        Dl_info info {};
        if (dladdr(reinterpret_cast<void*>(&DefaultModuleDir), &info) && info.dli_fname) {
            auto beside = std::filesystem::path(info.dli_fname).parent_path() / "modules";
            if (std::filesystem::is_directory(beside))
                return beside;
        }
        return QOR_DEFAULT_MODULE_DIR;
    }

    // Marks the calling thread as inside an interrupt for the lifetime of the object. It keeps the
    // outer due time, so a nested interrupt gives it back on leaving.
    struct InterruptScope {
        explicit InterruptScope(uint64_t dueMs)
            : m_outerDueMs(t_interruptDueMs)
        {
            ++t_interruptDepth;
            t_interruptDueMs = dueMs;
        }
        ~InterruptScope()
        {
            --t_interruptDepth;
            t_interruptDueMs = m_outerDueMs;
        }
        uint64_t m_outerDueMs;
    };

} // namespace

Task* CurrentTask()
{
    return t_task;
}
// True while an action from ScheduleInterrupt runs on this thread. Actions from ScheduleTaskEvent
// do not count.
bool InInterrupt()
{
    return t_interruptDepth > 0;
}
uint64_t InterruptDueMs()
{
    // The time the interrupt was scheduled for, which may lie before the current time. Outside an
    // interrupt it is 0.
    return t_interruptDueMs;
}

bool CallLogsKept()
{
    return g_desktop && g_desktop->KeepsCallLogs();
}

Desktop* Desktop::Current()
{
    return g_desktop;
}

Desktop& Desktop::Running()
{
    assert(g_desktop && "no desktop is running");
    return *g_desktop;
}

// The window manager is built in the initializer list, before g_desktop is set, so
// Desktop::Current() still gives null during its construction.
Desktop::Desktop(DesktopOptions options)
    : m_timeline(options.virtualTime, options.startMs)
    , m_modules(options.moduleDir.empty() ? DefaultModuleDir() : options.moduleDir, options.extraModuleDirs)
    , m_keepCallLogs(options.keepCallLogs)
    , m_windows(std::make_unique<WindowManager>(*this))
{
    assert(!g_desktop);
    static uint64_t started = 0;
    // Numbers the desktops of this process, starting at 1.
    m_serial = ++started;
    g_desktop = this;
    // A write past the file-size limit then fails with EFBIG, as on a full disk, instead of ending every
    // program of the desktop.
    std::signal(SIGXFSZ, SIG_IGN);
    // The null test matters because the destructor resets m_windows, and a library may still be
    // unloaded after that.
    m_modules.onLibraryUnload = [this](HMODULE library) {
        if (m_windows)
            m_windows->ForgetModule(library);
    };
    if (options.installScreenSavers)
        InstallScreenSaverFiles(m_modules.Directory());
    // The sound card's software is installed before any program looks for it.
    (void)card::VirtualCard::Get();
    m_windows->Input().ArmScreenSaver();
    // Started last, since the thread may use the desktop at once. In virtual time there is no such
    // thread and AdvanceTo fires the events.
    if (!options.virtualTime)
        m_interruptThread = std::thread([this] { InterruptLoop(); });
}

Desktop::~Desktop()
{
    // The flag is set before the wake-up; in the other order the thread could wake, find nothing
    // to stop for and go back to sleep.
    m_stopInterrupts = true;
    m_timeline.Wake();
    if (m_interruptThread.joinable())
        m_interruptThread.join();
    for (auto& task : m_tasks) {
        if (!task->thread.joinable())
            continue;
        // Joining a program that is still running could wait forever, so this stops the process
        // with a message instead. Killed tasks were detached and are skipped above.
        if (!task->ended) {
            std::fprintf(stderr, "desktop: task %s did not end\n", task->Name().c_str());
            std::abort();
        }
        task->thread.join();
    }
    EndDesktopServices();
    m_windows.reset();
    g_desktop = nullptr;
}

// Also clears out finished tasks. The returned reference stays valid as the list grows, because
// the list holds pointers to the records.
Task& Desktop::NewTask(std::string name)
{
    ForgetEndedTasks();
    m_tasks.push_back(std::make_unique<Task>(HTASK(AllocateHandleValue()), std::move(name)));
    return *m_tasks.back();
}

// Makes the calling thread a task without a program; DetachCurrentThread is its counterpart. Its
// `instance` stays null, and that is how HasRunningPrograms, Kill and WaitWouldHang tell it from a
// program.
Task& Desktop::AttachCurrentThread(const char* name)
{
    // The task list belongs to the baton holder, so the thread joins before it is listed.
    auto task = std::make_unique<Task>(HTASK(AllocateHandleValue()), name);
    t_task = task.get();
    task->started = true;
    task->queueLimit = 120; // a joined thread is no program: it gets the largest queue a program may ask for
    m_scheduler.Enter(task->GetRunner());
    ForgetEndedTasks();
    m_tasks.push_back(std::move(task));
    return *m_tasks.back();
}

void Desktop::ForgetEndedTasks()
{
    // Called holding the CPU, which a finished task gave up for good: a program's thread has
    // nothing left to do but return, and a killed task's thread let go of its record when it was
    // buried.
    std::erase_if(m_tasks, [](const std::unique_ptr<Task>& t) {
        // `finished` and not `ended`: a task is marked ended while its thread is still cleaning
        // up.
        if (!t->finished)
            return false;
        if (t->thread.joinable())
            t->thread.join();
        return true;
    });
}

void Desktop::DetachCurrentThread()
{
    Task* task = t_task;
    assert(task);
    EndTask(*task);
    t_task = nullptr;
    // Set while the baton is still held, since after Leave another task may sweep the list.
    task->finished = true;
    m_scheduler.Leave(task->GetRunner());
}

Task* Desktop::FindTask(HTASK handle) const
{
    for (const auto& t : m_tasks)
        if (t->Handle() == handle && !t->ended)
            return t.get();
    return nullptr;
}

bool Desktop::HasRunningPrograms() const
{
    for (const auto& t : m_tasks)
        if (t->instance && !t->ended)
            return true;
    return false;
}

// Starts a program and returns its instance handle once it first goes idle or ends. Failures are
// small numbers: 2 for an empty line or an unknown module, 11 for a module that is no program, 8
// if no instance could be made.
UINT Desktop::Exec(LPCSTR commandLine, UINT showCommand)
{
    Task* parent = t_task;
    assert(parent && m_scheduler.HoldsBaton(parent->GetRunner()));
    std::string_view line = commandLine ? commandLine : "";
    // Splits at the first space and knows no quotes: "  calc  /s 5" gives the program "calc" and
    // the tail "/s 5".
    size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 2;
    size_t end = line.find(' ', start);
    std::string program(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    std::string tail;
    if (end != std::string_view::npos) {
        size_t args = line.find_first_not_of(' ', end);
        if (args != std::string_view::npos)
            tail = line.substr(args);
    }

    Module* module = m_modules.Find(program.c_str(), true);
    if (!module)
        return 2;
    if (!module->isProgram)
        return 11;
    Instance* instance = m_modules.NewProgramInstance(*module);
    if (!instance)
        return 8;
    HINSTANCE previous = m_modules.PreviousInstance(*module, instance);
    // Copied now, because a short program may end and have its instance freed before this function
    // returns.
    HINSTANCE handle = instance->handle;

    Task& child = NewTask(module->name);
    child.instance = instance;
    child.commandLine = tail;
    child.showCommand = showCommand;
    // Registered before the child runs, so that even an immediate idle or end wakes the parent.
    child.idleWatchers.push_back(parent);
    // The runner is made known before the thread exists, because HandTo below may name it before
    // the new thread reaches AwaitFirstTurn.
    m_scheduler.AddBlocked(child.GetRunner());
    child.thread = std::thread([this, &child, previous] {
        t_task = &child;
        OwnAllocationsFor(child.Serial());
        m_scheduler.AwaitFirstTurn(child.GetRunner());
        RunTask(child, previous);
    });
    m_scheduler.HandTo(parent->GetRunner(), child.GetRunner(), true);
    // A start made meanwhile may drop the child's record once it has ended.
    const uint64_t serial = child.Serial();
    // The parent keeps serving messages sent to it meanwhile, so a child that sends it one while
    // starting is not stuck. A record already dropped counts as ended.
    WaitUntil(*parent, [&] {
        auto it = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const auto& t) { return t->Serial() == serial; });
        return it == m_tasks.end() || (*it)->idleWaits > 0 || (*it)->ended;
    });
    return handle.value;
}

// The body of a program's thread: loads imports, calls WinMain, then takes everything down in a
// fixed order. If an import fails, WinMain is skipped, but the cleanup still runs and frees the
// imports loaded so far.
void Desktop::RunTask(Task& task, HINSTANCE previous)
{
    task.started = true;
    Instance& instance = *task.instance;
    bool importsLoaded = true;
    if (auto names = static_cast<const char* const*>(m_modules.Symbol(instance, "qor_module_imports"))) {
        for (; *names; ++names) {
            HINSTANCE lib = m_modules.LoadLibraryModule(*names);
            // Values below 32 are error codes, not handles.
            if (lib.value < 32) {
                std::fprintf(stderr, "%s: cannot load library %s\n", task.Name().c_str(), *names);
                importsLoaded = false;
                break;
            }
            task.imports.push_back(lib);
        }
    }
    auto winMain = reinterpret_cast<WINMAINPROC>(m_modules.Symbol(instance, "WinMain"));
    if (importsLoaded && winMain)
        task.exitCode = winMain(instance.handle, previous, task.commandLine.data(), task.showCommand);
    // What windows it left go while the libraries of their classes are still its own: once freed,
    // another task's end may unload them.
    m_windows->ForgetTask(task);
    FreeImports(task);
    // After the imports, so their exit code runs while the task still has its instance and is not
    // yet marked ended.
    EndTask(task);
    task.finished = true;
    m_scheduler.Leave(task.GetRunner());
}

void Desktop::FreeImports(Task& task)
{
    // Frees in reverse order of loading, so a library goes before those loaded ahead of it.
    for (auto it = task.imports.rbegin(); it != task.imports.rend(); ++it)
        m_modules.FreeLibraryModule(*it);
    task.imports.clear();
}

HINSTANCE Desktop::LoadLibraryForTask(LPCSTR name)
{
    const HINSTANCE library = m_modules.LoadLibraryModule(name);
    // Recorded so that Kill can free what the task leaves behind. A load made in an interrupt is
    // charged to no task.
    if (library.value >= 32 && t_task && !InInterrupt())
        t_task->libraries.push_back(library);
    return library;
}

void Desktop::FreeLibraryForTask(HINSTANCE library)
{
    // A library one task loaded may be freed by another: the load counts once either way.
    auto forget = [&](Task& t) {
        auto it = std::find(t.libraries.begin(), t.libraries.end(), library);
        if (it == t.libraries.end())
            return false;
        t.libraries.erase(it);
        return true;
    };
    // Looks in the caller's own list first, then in the others, and drops a single entry: a
    // library loaded twice is listed twice. The library is freed even if no list names it.
    if (!t_task || !forget(*t_task))
        for (auto& t : m_tasks)
            if (forget(*t))
                break;
    m_modules.FreeLibraryModule(library);
}

void Desktop::FreeKilledTaskHoldings(Task& victim)
{
    // Newest first; a library's exit routine may free another the task loaded, which then leaves
    // the list before its turn.
    while (!victim.libraries.empty()) {
        const HINSTANCE library = victim.libraries.back();
        // Taken off before the free, because an exit routine can come back through
        // FreeLibraryForTask and change this list.
        victim.libraries.pop_back();
        m_modules.FreeLibraryModule(library);
    }
    FreeImports(victim);
    // After the libraries: their exit routines may still free blocks they took for the task.
    GlobalHeap::Instance().FreeOwnedBy(victim.Serial());
    // Its own heap cannot be freed: its thread stands in its code and what it allocated is the
    // program's. Whatever points there may have gone with its libraries.
    ExcuseAllocationsOf(victim.Serial());
}

bool Desktop::Kill(Task& victim)
{
    Task* self = t_task;
    assert(self && m_scheduler.HoldsBaton(self->GetRunner()));
    // A task cannot kill itself, a joined thread or a program that has already ended.
    if (&victim == self || !victim.instance || victim.ended)
        return false;
    // Ended first: what is sent to its windows from now on (their WM_DESTROY too) answers 0
    // without running its code.
    victim.ended = true;
    m_scheduler.Bury(victim.GetRunner());
    // Detached because the buried thread does not come back to be joined; the sweep and the
    // destructor then skip the join.
    if (victim.thread.joinable())
        victim.thread.detach();
    CutSends(victim);
    mm::MmSystem::Get().ReleaseTask(victim.Handle());
    // The victim may itself be waiting for a program it started. Left in a list, its pointer would
    // be woken after the record is gone.
    for (auto& t : m_tasks)
        std::erase(t->idleWatchers, &victim);
    // Must precede EndTask, which reads it to abandon the instance instead of freeing it.
    victim.killed = true;
    EndTask(victim);
    FreeKilledTaskHoldings(victim);
    // Set last, so a sweep started by an exit routine cannot drop the record while it is still in
    // use here.
    victim.finished = true;
    return true;
}

// Cuts both directions. Senders whose messages the victim was handling get the answer 0 and wake
// up; messages the victim sent are withdrawn, so no task replies to a sender that is gone.
void Desktop::CutSends(Task& victim)
{
    for (SendRecord*& record : victim.handling) {
        if (!record)
            continue;
        record->replied = true;
        record->result = 0;
        Wake(*record->sender);
        record = nullptr;
    }
    victim.handling.clear();
    for (auto& t : m_tasks) {
        std::erase_if(t->incomingSends, [&](const SendRecord* r) { return r->sender == &victim; });
        for (SendRecord*& record : t->handling)
            if (record && record->sender == &victim)
                record = nullptr;
    }
}

// The end shared by programs, detached threads and killed tasks. The caller sets `finished`
// afterwards.
void Desktop::EndTask(Task& task)
{
    // A program that ended normally has been through this in RunTask; for joined threads and
    // killed tasks this is the call that does it.
    m_windows->ForgetTask(task);
    // Messages not yet begun are answered with 0, or their senders would go on waiting.
    for (SendRecord* record : task.incomingSends) {
        record->replied = true;
        record->result = 0;
        Wake(*record->sender);
    }
    task.incomingSends.clear();
    task.ended = true;
    // Lets the Exec that started this program return even if the program never went idle.
    for (Task* watcher : task.idleWatchers)
        m_scheduler.Wake(watcher->GetRunner(), Scheduler::Priority::First);
    task.idleWatchers.clear();
    // Threads that joined the desktop wait for programs to end.
    for (auto& t : m_tasks)
        if (!t->instance && !t->ended)
            m_scheduler.Wake(t->GetRunner());
    if (task.instance) {
        if (task.killed)
            m_modules.AbandonProgramInstance(task.instance);
        else
            m_modules.FreeProgramInstance(task.instance);
        task.instance = nullptr;
    }
    ReleaseHandleValue(task.Handle().value);
    m_scheduler.NoteProgress();
}

// Blocks until `done` holds. Incoming messages are served before each test, so two tasks that send
// to each other do not lock up. A wake-up is just a reason to look again, so extra ones do no
// harm.
void Desktop::WaitUntil(Task& self, const std::function<bool()>& done)
{
    for (;;) {
        ProcessIncomingSends(self);
        if (done())
            return;
        m_scheduler.Block(self.GetRunner());
    }
}

// Handles queued messages in order of arrival and tells whether there were any.
bool Desktop::ProcessIncomingSends(Task& self)
{
    bool any = false;
    while (!self.incomingSends.empty()) {
        SendRecord* record = self.incomingSends.front();
        self.incomingSends.pop_front();
        any = true;
        // Kept in the task's list and not just in a local variable, because Kill may end the
        // sender during the call and has to be able to clear the entry.
        self.handling.push_back(record);
        LRESULT result = m_windows->CallWindow(record->hwnd, record->message, record->wParam, record->lParam);
        // Read again: null now means the sender is gone and its record must not be touched.
        record = self.handling.back();
        self.handling.pop_back();
        if (record) {
            // Both fields are filled in before the hand-over, since the sender runs on from there.
            record->result = result;
            record->replied = true;
            // The sender goes on at once; this task follows when it next waits.
            m_scheduler.HandTo(self.GetRunner(), record->sender->GetRunner(), false, true);
        }
    }
    return any;
}

void Desktop::NoteIdle(Task& self)
{
    ++self.idleWaits;
    for (Task* watcher : self.idleWatchers)
        m_scheduler.Wake(watcher->GetRunner(), Scheduler::Priority::First);
    // Watchers are told once; later idle waits wake nobody unless one is added again.
    self.idleWatchers.clear();
}

bool Desktop::WaitWouldHang(const Task& self) const
{
    // In virtual time a joined thread is the one that moves the clock. If it waits with no message
    // queued and no other task ready, nothing is left to wake it.
    return m_timeline.IsVirtual() && !self.instance && self.incomingSends.empty() && !m_scheduler.AnyoneReady();
}

void Desktop::Wake(Task& task)
{
    m_scheduler.Wake(task.GetRunner());
}

Timeline::EventId Desktop::ScheduleInterrupt(uint64_t dueMs, std::function<void()> action)
{
    // Wrapped so that InInterrupt and InterruptDueMs give the right answers while the action runs.
    return m_timeline.Schedule(dueMs, [dueMs, action = std::move(action)] {
        InterruptScope scope(dueMs);
        action();
    });
}

Timeline::EventId Desktop::ScheduleTaskEvent(uint64_t dueMs, std::function<void()> action)
{
    // Not wrapped: the action counts as ordinary code, not as an interrupt.
    return m_timeline.Schedule(dueMs, std::move(action));
}

void Desktop::FireDue(uint64_t limitMs)
{
    // Events are taken one by one, so one that an action schedules within the limit can fire in
    // the same loop.
    while (auto action = m_timeline.TakeDue(limitMs))
        (*action)();
}

void Desktop::InterruptPoint()
{
    // Lets a waiting interrupt in while a task is running. Does nothing on a thread without a task
    // or inside an interrupt.
    if (Task* self = t_task; self && !InInterrupt())
        m_scheduler.LetUrgentIn(self->GetRunner());
}

// Sleeps without the baton and takes it, ahead of other waiters, just to fire what is due, so
// interrupt code and tasks do not run at the same moment.
void Desktop::InterruptLoop()
{
    const bool realTime = RealTime::Process().Request(RealTimeRole::Interrupt);
    m_scheduler.SetUrgent(m_interruptRunner, realTime ? &RealTime::Process() : nullptr);
    while (!m_stopInterrupts) {
        m_timeline.WaitForDue(m_stopInterrupts);
        if (m_stopInterrupts)
            break;
        // Looked up again after the wait, since a wake-up does not prove that something is due.
        auto next = m_timeline.NextDue();
        if (!next || *next > m_timeline.NowMs())
            continue;
        m_scheduler.Enter(m_interruptRunner, Scheduler::Priority::First);
        // Started once the baton is held, so the time spent waiting for it is not counted as busy.
        const uint64_t startUs = m_timeline.NowUs();
        FireDue(m_timeline.NowMs());
        m_interruptBusyUs += m_timeline.NowUs() - startUs;
        m_scheduler.Leave(m_interruptRunner);
    }
}

// Lets the other tasks run until none is ready, serving this task's messages between turns. The
// clock does not move here, so tasks still busy after 2,000,000 rounds are taken to be spinning
// and the process is aborted.
void Desktop::RunUntilIdle()
{
    Task* self = t_task;
    assert(self && m_scheduler.HoldsBaton(self->GetRunner()));
    for (unsigned rounds = 0;; ++rounds) {
        ProcessIncomingSends(*self);
        if (!m_scheduler.AnyoneReady())
            return;
        if (rounds == kSpinLimit) {
            std::fprintf(stderr, "desktop watchdog: tasks keep running while time stands still\n");
            std::abort();
        }
        m_scheduler.Yield(self->GetRunner());
    }
}

void Desktop::AdvanceTo(uint64_t ms)
{
    assert(m_timeline.IsVirtual());
    RunUntilIdle();
    // Steps from event to event so that tasks react to each before the next. With events at 10 and
    // 25, AdvanceTo(30) fires each in turn, then sets the clock to 30. Asking for the next event
    // every time also picks up one a task added for 20 meanwhile.
    for (auto next = m_timeline.NextDue(); next && *next <= ms; next = m_timeline.NextDue()) {
        FireDue(*next);
        m_scheduler.NoteProgress();
        RunUntilIdle();
    }
    m_timeline.SetVirtualNow(ms);
    m_scheduler.NoteProgress();
    RunUntilIdle();
}

// Advances virtual time event by event and tests the condition after each step. With nothing more
// due by the limit, it moves to the limit, tests a last time and returns that answer.
bool Desktop::RunUntil(const std::function<bool()>& condition, uint64_t limitMs)
{
    RunUntilIdle();
    while (!condition()) {
        auto next = m_timeline.NextDue();
        if (!next || *next > limitMs) {
            // Keeps the clock from being set back when the limit has already passed.
            if (m_timeline.NowMs() < limitMs)
                AdvanceTo(limitMs);
            return condition();
        }
        AdvanceTo(*next);
    }
    return true;
}

// Sets the terminating flag and wakes the tasks, which must then end by themselves; none is
// killed. A caller that is a task waits for the programs to end, while one without a task returns
// at once.
void Desktop::Shutdown()
{
    m_terminating = true;
    for (auto& t : m_tasks)
        if (!t->ended)
            Wake(*t);
    m_scheduler.NoteProgress();
    if (Task* self = t_task)
        WaitUntil(*self, [&] { return !HasRunningPrograms(); });
}

} // namespace platform
