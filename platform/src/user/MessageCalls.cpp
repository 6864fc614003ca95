// The message calls of the programs' API: queues, sending, posting and the waits between them.

#include "kernel/Desktop.h"
#include "platform/Messages.h"
#include "user/WindowManager.h"

#include <cassert>

using namespace platform;

namespace {

Desktop& TheDesktop()
{
    Desktop* d = Desktop::Current();
    assert(d && "no desktop is running");
    return *d;
}

bool InFilter(UINT message, UINT filterMin, UINT filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// Finds the next message for the task in the original's order: posted messages, then the quit
// request, then window timers.
bool TakeMessage(Desktop& d, Task& task, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    for (auto it = task.posted.begin(); it != task.posted.end(); ++it) {
        if ((hwnd && it->hwnd != hwnd) || !InFilter(it->message, filterMin, filterMax))
            continue;
        *msg = *it;
        if (remove)
            task.posted.erase(it);
        task.lastMessageTime = msg->time;
        return true;
    }
    if (task.quitPosted || d.Terminating()) {
        *msg = MSG();
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(task.quitCode);
        msg->time = d.Clock().Now32();
        if (remove)
            task.quitPosted = false;
        return true;
    }
    if (InFilter(WM_TIMER, filterMin, filterMax) && d.Windows().TakeTimer(task, hwnd, msg, remove)) {
        task.lastMessageTime = msg->time;
        return true;
    }
    return false;
}

bool HasMessage(Desktop& d, Task& task)
{
    return !task.posted.empty() || task.quitPosted || d.Terminating() || d.Windows().HasPendingTimer(task);
}

Task& Self()
{
    Task* task = CurrentTask();
    assert(task && "called outside a task");
    return *task;
}

} // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return TheDesktop().Windows().Send(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Desktop& d = TheDesktop();
    WindowManager& windows = d.Windows();
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : windows.TopLevelWindows())
            if (Window* w = windows.Find(top))
                windows.Post(*w->task, top, msg, wParam, lParam);
        return TRUE;
    }
    if (!hwnd) {
        Task* task = CurrentTask();
        return task && windows.Post(*task, hwnd, msg, wParam, lParam);
    }
    Window* w = windows.Find(hwnd);
    return w && windows.Post(*w->task, hwnd, msg, wParam, lParam);
}

BOOL PostAppMessage(HTASK htask, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Desktop& d = TheDesktop();
    Task* task = d.FindTask(htask);
    return task && d.Windows().Post(*task, HWND(), msg, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    Task& task = Self();
    task.quitPosted = true;
    task.quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    Desktop& d = TheDesktop();
    Task& self = Self();
    for (;;) {
        d.ProcessIncomingSends(self);
        if (TakeMessage(d, self, msg, hwnd, filterMin, filterMax, true))
            return msg->message != WM_QUIT;
        d.NoteIdle(self);
        d.Sched().Block(self.GetRunner());
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    Desktop& d = TheDesktop();
    Task& self = Self();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    d.ProcessIncomingSends(self);
    if (TakeMessage(d, self, msg, hwnd, filterMin, filterMax, remove))
        return TRUE;
    d.NoteIdle(self);
    if (removeFlags & PM_NOYIELD)
        return FALSE;
    // An empty queue lets the others run. Polling again when nothing has moved since the last
    // empty look would only spin, so the task then waits until something does.
    uint64_t progress = d.Sched().Progress();
    if (progress == self.lastEmptyPeekProgress) {
        d.Sched().Park(self.GetRunner(), d.Clock().IsVirtual() ? 0 : 1);
    } else {
        self.lastEmptyPeekProgress = progress;
        d.Sched().Yield(self.GetRunner());
    }
    d.ProcessIncomingSends(self);
    return TakeMessage(d, self, msg, hwnd, filterMin, filterMax, remove);
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return TheDesktop().Windows().CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

void ReplyMessage(LRESULT result)
{
    Desktop& d = TheDesktop();
    Task& self = Self();
    if (self.handling.empty())
        return;
    SendRecord* record = self.handling.back();
    if (!record)
        return;
    self.handling.back() = nullptr;
    record->result = result;
    record->replied = true;
    d.Sched().HandTo(self.GetRunner(), record->sender->GetRunner(), false, true);
}

BOOL InSendMessage()
{
    Task* task = CurrentTask();
    return task && !task->handling.empty();
}

void WaitMessage()
{
    Desktop& d = TheDesktop();
    Task& self = Self();
    for (;;) {
        d.ProcessIncomingSends(self);
        if (HasMessage(d, self))
            return;
        d.NoteIdle(self);
        d.Sched().Block(self.GetRunner());
    }
}

BOOL SetMessageQueue(int size)
{
    if (size <= 0 || size > 120)
        return FALSE;
    Task& self = Self();
    self.posted.clear();
    self.queueLimit = static_cast<size_t>(size);
    return TRUE;
}

UINT RegisterWindowMessage(LPCSTR name)
{
    return TheDesktop().Windows().RegisterMessage(name);
}

DWORD GetMessageTime()
{
    return Self().lastMessageTime;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc)
{
    return TheDesktop().Windows().SetTimer(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    return TheDesktop().Windows().KillTimer(hwnd, id);
}
