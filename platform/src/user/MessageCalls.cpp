// The message calls of the programs' API: queues, sending, posting and the waits between them.

#include "platform/Hooks.h"
#include "platform/Messages.h"
#include "platform/Styles.h"
#include "user/CurrentWindows.h"
#include "user/KeyTranslation.h"
#include "user/MessageFilter.h"

#include <cassert>

using namespace platform;

namespace {

// Finds the next message for the task in the original's order: posted messages, the quit request,
// input, WM_PAINT, then window timers.
bool FindMessage(Desktop& d, Task& task, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    // Takes the oldest posted message that passes both filters; those passed over keep their
    // places. Erasing ends the search, as the iterator is no longer valid.
    for (auto it = task.posted.begin(); it != task.posted.end(); ++it) {
        if ((hwnd && it->hwnd != hwnd) || !InMessageFilter(it->message, filterMin, filterMax))
            continue;
        *msg = *it;
        if (remove)
            task.posted.erase(it);
        task.lastMessageTime = msg->time;
        return true;
    }
    // WM_QUIT ignores the filters, so a loop that waits for a single kind of message still ends.
    // While the desktop is terminating it is found again on each call, even after quitPosted is
    // cleared.
    if (task.quitPosted || d.Terminating()) {
        *msg = MSG();
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(task.quitCode);
        msg->time = d.Clock().Now32();
        if (remove)
            task.quitPosted = false;
        return true;
    }
    WindowManager& windows = d.Windows();
    if (windows.Input().Take(task, hwnd, filterMin, filterMax, msg, remove)) {
        task.lastMessageTime = msg->time;
        return true;
    }
    // Paint messages, like WM_QUIT, leave lastMessageTime as it was, so GetMessageTime still tells
    // of the message before.
    if ((InMessageFilter(WM_PAINT, filterMin, filterMax) || InMessageFilter(WM_PAINTICON, filterMin, filterMax))
        && windows.Painter().TakePaint(task, hwnd, msg))
        return true;
    if (InMessageFilter(WM_TIMER, filterMin, filterMax) && windows.Timers().Take(task, hwnd, msg, remove)) {
        task.lastMessageTime = msg->time;
        return true;
    }
    return false;
}

// The message found is offered to the WH_GETMESSAGE hooks, which may change it.
bool TakeMessage(Desktop& d, Task& task, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    if (!FindMessage(d, task, msg, hwnd, filterMin, filterMax, remove))
        return false;
    HookTable& hooks = d.Windows().Hooks();
    // Peeks pass the hooks too, so a message peeked and then taken is offered twice, with
    // PM_NOREMOVE and then PM_REMOVE.
    if (hooks.Any(WH_GETMESSAGE))
        hooks.Call(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(msg));
    return true;
}

// Takes nothing and knows no filter. It must cover the same sources as FindMessage: one left out
// here would let WaitMessage sleep on while its messages wait.
bool HasMessage(Desktop& d, Task& task)
{
    WindowManager& windows = d.Windows();
    return !task.posted.empty() || task.quitPosted || d.Terminating() || windows.Input().HasInputFor(task)
        || windows.Painter().HasPaint(task) || windows.Timers().HasPending(task);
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
    Desktop& d = Desktop::Running();
    d.InterruptPoint();
    return d.Windows().Send(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Desktop& d = Desktop::Running();
    WindowManager& windows = d.Windows();
    if (hwnd == HWND_BROADCAST) {
        // Each window is looked up again by its handle. The answer is TRUE even if some queue did
        // not accept the message.
        for (HWND top : windows.TopLevelWindows())
            if (Window* w = windows.Find(top))
                windows.Post(*w->task, top, msg, wParam, lParam);
        return TRUE;
    }
    // Without a window the message goes to the caller's own queue, so outside a task the call
    // fails.
    if (!hwnd) {
        Task* task = CurrentTask();
        return task && windows.Post(*task, hwnd, msg, wParam, lParam);
    }
    Window* w = windows.Find(hwnd);
    // It goes to the queue of the task that owns the window, whoever posts it.
    return w && windows.Post(*w->task, hwnd, msg, wParam, lParam);
}

BOOL PostAppMessage(HTASK htask, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Desktop& d = Desktop::Running();
    Task* task = d.FindTask(htask);
    return task && d.Windows().Post(*task, HWND(), msg, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    Task& task = Self();
    // A flag, not a queued message: everything posted that fits the filter comes first, even if
    // posted later. A second call only replaces the exit code.
    task.quitPosted = true;
    task.quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    Desktop& d = Desktop::Running();
    Task& self = Self();
    for (;;) {
        // Sends from other tasks are handled before each look, and again after every wake, since a
        // sender waits for its answer.
        d.ProcessIncomingSends(self);
        // Tested after the hooks have run, so a hook that changes the message to or from WM_QUIT
        // also changes the answer.
        if (TakeMessage(d, self, msg, hwnd, filterMin, filterMax, true))
            return msg->message != WM_QUIT;
        d.NoteIdle(self);
        d.Sched().Block(self.GetRunner());
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    Desktop& d = Desktop::Running();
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
    // The first empty look at progress 7 stores 7 and yields; another at 7 parks the task, while
    // one at 8 yields again.
    if (progress == self.lastEmptyPeekProgress) {
        d.Sched().Park(self.GetRunner(), d.Clock().IsVirtual() ? 0 : 1);
    } else {
        self.lastEmptyPeekProgress = progress;
        d.Sched().Yield(self.GetRunner());
    }
    // Other tasks may have sent or posted something in the meantime, so the queue gets one more
    // look before the call says no.
    d.ProcessIncomingSends(self);
    return TakeMessage(d, self, msg, hwnd, filterMin, filterMax, remove);
}

LRESULT DispatchMessage(const MSG* msg)
{
    // A timer with a procedure carries it in lParam. It is called before the window test, because
    // such a timer may have no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return Desktop::Running().Windows().Dispatch(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    WindowManager& windows = Desktop::Running().Windows();
    std::string characters = CharactersOfPress(*msg, windows.Input());
    Window* w = windows.Find(msg->hwnd);
    if (characters.empty() || !w || !w->task)
        return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // One message for each character, all with the key's own lParam. The cast keeps codes above
    // 0x7F positive: 0xE9 arrives as 233, not sign-extended.
    for (char c : characters)
        windows.Post(*w->task, msg->hwnd, charMessage, static_cast<unsigned char>(c), msg->lParam);
    return TRUE;
}

void ReplyMessage(LRESULT result)
{
    Desktop& d = Desktop::Running();
    Task& self = Self();
    if (self.handling.empty())
        return;
    // The innermost send being handled. Clearing the entry makes a second reply do nothing, yet it
    // stays on the stack, so InSendMessage still answers TRUE.
    SendRecord* record = self.handling.back();
    if (!record)
        return;
    self.handling.back() = nullptr;
    record->result = result;
    record->replied = true;
    // The sender runs next and reads the record, so the result and the replied mark must be set by
    // now.
    d.Sched().HandTo(self.GetRunner(), record->sender->GetRunner(), false, true);
}

BOOL InSendMessage()
{
    Task* task = CurrentTask();
    return task && !task->handling.empty();
}

// Returns once something is there but leaves it in place. Handling a send does not end the wait by
// itself.
void WaitMessage()
{
    Desktop& d = Desktop::Running();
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
    // Posted messages are lost here, so a program calls this before it expects any. Input and a
    // quit request are kept elsewhere and remain.
    self.posted.clear();
    self.queueLimit = static_cast<size_t>(size);
    return TRUE;
}

UINT RegisterWindowMessage(LPCSTR name)
{
    return Desktop::Running().Windows().RegisterMessage(name);
}

DWORD GetMessageTime()
{
    return Self().lastMessageTime;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc)
{
    WindowManager& windows = Desktop::Running().Windows();
    Task* owner = CurrentTask();
    if (hwnd) {
        Window* w = windows.Find(hwnd);
        if (!w || !w->task)
            return 0;
        // A window's timer belongs to the task of the window, not to the caller; only a timer
        // without a window belongs to the current task.
        owner = w->task;
    }
    return owner ? windows.Timers().Set(hwnd, *owner, id, elapseMs, proc) : 0;
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    return Desktop::Running().Windows().Timers().Kill(hwnd, id, CurrentTask());
}
