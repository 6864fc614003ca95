#include "user/WindowManager.h"

#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string Folded(LPCSTR s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

WindowManager::~WindowManager()
{
    for (auto& [value, w] : m_windows)
        ReleaseHandleValue(value);
}

ATOM WindowManager::RegisterClass(const WNDCLASS& wc)
{
    if (!wc.lpszClassName || !*wc.lpszClassName || !wc.lpfnWndProc)
        return 0;
    std::string name = Folded(wc.lpszClassName);
    bool global = (wc.style & CS_GLOBALCLASS) != 0;
    for (const auto& c : m_classes)
        if (c->name == name && (c->global || global || c->info.hInstance == wc.hInstance))
            return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = name;
    cls->info = wc;
    cls->global = global;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        cls->menuName = wc.lpszMenuName;
    cls->info.lpszMenuName = cls->menuName.empty() ? wc.lpszMenuName : cls->menuName.c_str();
    cls->className = wc.lpszClassName;
    cls->info.lpszClassName = cls->className.c_str();
    cls->extra = ExtraBytes(wc.cbClsExtra);
    m_classes.push_back(std::move(cls));
    return static_cast<ATOM>(RegisterMessage(wc.lpszClassName));
}

bool WindowManager::UnregisterClass(LPCSTR name, HINSTANCE instance)
{
    WindowClass* cls = FindClass(name, instance);
    if (!cls)
        return false;
    for (const auto& [value, w] : m_windows)
        if (w->cls == cls)
            return false;
    std::erase_if(m_classes, [&](const auto& c) { return c.get() == cls; });
    return true;
}

WindowClass* WindowManager::FindClass(LPCSTR name, HINSTANCE instance) const
{
    std::string key = Folded(name);
    WindowClass* fallback = nullptr;
    for (const auto& c : m_classes) {
        if (c->name != key)
            continue;
        if (c->info.hInstance == instance)
            return c.get();
        if (c->global || !fallback)
            fallback = c.get();
    }
    return fallback;
}

Window* WindowManager::Find(HWND hwnd) const
{
    auto it = m_windows.find(hwnd.value);
    return it == m_windows.end() ? nullptr : it->second.get();
}

HWND WindowManager::Create(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, RECT rect, HWND parent,
    HMENU menu, HINSTANCE instance, void* param)
{
    Task* task = CurrentTask();
    WindowClass* cls = FindClass(className, instance);
    if (!task || !cls)
        return HWND();
    Window* parentWindow = parent ? Find(parent) : nullptr;
    if (parent && !parentWindow)
        return HWND();
    WORD value = AllocateHandleValue();
    if (!value)
        return HWND();

    auto w = std::make_unique<Window>();
    w->handle = HWND(value);
    w->cls = cls;
    w->proc = cls->info.lpfnWndProc;
    w->task = task;
    w->style = style;
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = windowName ? windowName : "";
    w->extra = ExtraBytes(cls->info.cbWndExtra);
    w->rect = rect;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = menu.value;
    } else {
        w->owner = parent;
    }
    HWND hwnd = w->handle;
    m_windows.emplace(value, std::move(w));
    if ((style & WS_CHILD) && parentWindow)
        parentWindow->children.push_back(hwnd); // a new child goes to the bottom
    else
        m_topLevel.insert(m_topLevel.begin(), hwnd);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Destroy(hwnd);
        return HWND();
    }
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(hwnd);
        return HWND();
    }
    return Find(hwnd) ? hwnd : HWND();
}

bool WindowManager::Destroy(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return false;
    w->destroying = true;
    Send(hwnd, WM_DESTROY, 0, 0);
    // Children go after their parent has heard WM_DESTROY, and hear WM_NCDESTROY before it.
    if ((w = Find(hwnd)) != nullptr) {
        std::vector<HWND> children = w->children;
        for (HWND child : children)
            Destroy(child);
    }
    KillWindowTimers(hwnd);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = Find(hwnd)) != nullptr) {
        Unlink(*w);
        m_windows.erase(hwnd.value);
        ReleaseHandleValue(hwnd.value);
    }
    return true;
}

void WindowManager::Unlink(Window& w)
{
    if (Window* parent = w.parent ? Find(w.parent) : nullptr)
        std::erase(parent->children, w.handle);
    std::erase(m_topLevel, w.handle);
}

LRESULT WindowManager::CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

LRESULT WindowManager::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : TopLevelWindows())
            Send(top, msg, wParam, lParam);
        return 0;
    }
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    Task* self = CurrentTask();
    Task* receiver = w->task;
    if (!self || receiver == self)
        return CallWindow(hwnd, msg, wParam, lParam);
    if (receiver->ended)
        return 0;
    SendRecord record;
    record.hwnd = hwnd;
    record.message = msg;
    record.wParam = wParam;
    record.lParam = lParam;
    record.sender = self;
    receiver->incomingSends.push_back(&record);
    m_desktop.Sched().HandTo(self->GetRunner(), receiver->GetRunner(), true);
    m_desktop.WaitUntil(*self, [&] { return record.replied; });
    return record.result;
}

bool WindowManager::Post(Task& task, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (task.ended || task.posted.size() >= task.queueLimit)
        return false;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = m_desktop.Clock().Now32();
    task.posted.push_back(m);
    m_desktop.Wake(task);
    return true;
}

UINT WindowManager::SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc)
{
    Task* owner = CurrentTask();
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w)
            return 0;
        owner = w->task;
        for (auto& [key, timer] : m_timers) {
            if (timer.hwnd == hwnd && timer.id == id) {
                m_desktop.Clock().Cancel(timer.event);
                timer.elapseMs = elapseMs;
                timer.proc = proc;
                ScheduleTimer(key, timer);
                return id ? id : 1;
            }
        }
    } else {
        id = m_nextAnonymousTimer++;
        if (!m_nextAnonymousTimer)
            m_nextAnonymousTimer = 1;
    }
    if (!owner)
        return 0;
    uint64_t key = m_nextTimerKey++;
    Timer& timer = m_timers[key];
    timer.hwnd = hwnd;
    timer.id = id;
    timer.elapseMs = elapseMs;
    timer.proc = proc;
    timer.task = owner;
    ScheduleTimer(key, timer);
    return id ? id : 1;
}

void WindowManager::ScheduleTimer(uint64_t key, Timer& timer)
{
    uint64_t due = m_desktop.Clock().NowMs() + std::max<UINT>(timer.elapseMs, 1);
    timer.event = m_desktop.ScheduleTaskEvent(due, [this, key] {
        auto it = m_timers.find(key);
        if (it == m_timers.end())
            return;
        Timer& t = it->second;
        if (!t.pending) {
            t.pending = true;
            t.firedSerial = ++m_fireSerial;
        }
        ScheduleTimer(key, t);
        m_desktop.Wake(*t.task);
    });
}

bool WindowManager::KillTimer(HWND hwnd, UINT id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.hwnd == hwnd && it->second.id == id
            && (hwnd || it->second.task == CurrentTask())) {
            m_desktop.Clock().Cancel(it->second.event);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void WindowManager::KillWindowTimers(HWND hwnd)
{
    std::erase_if(m_timers, [&](auto& entry) {
        if (entry.second.hwnd != hwnd)
            return false;
        m_desktop.Clock().Cancel(entry.second.event);
        return true;
    });
}

bool WindowManager::TakeTimer(Task& task, HWND filter, MSG* msg, bool remove)
{
    Timer* best = nullptr;
    for (auto& [key, timer] : m_timers) {
        if (timer.task != &task || !timer.pending || (filter && timer.hwnd != filter))
            continue;
        if (!best || timer.firedSerial < best->firedSerial)
            best = &timer;
    }
    if (!best)
        return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = m_desktop.Clock().Now32();
    if (remove)
        best->pending = false;
    return true;
}

bool WindowManager::HasPendingTimer(const Task& task) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
        [&](const auto& entry) { return entry.second.task == &task && entry.second.pending; });
}

UINT WindowManager::RegisterMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    std::string key = Folded(name);
    auto it = m_atoms.find(key);
    if (it != m_atoms.end())
        return it->second;
    UINT id = static_cast<UINT>(0xC000 + m_atoms.size());
    m_atoms.emplace(key, id);
    return id;
}

void WindowManager::ForgetTask(Task& task)
{
    std::vector<HWND> owned;
    for (const auto& [value, w] : m_windows)
        if (w->task == &task && !(w->parent && Find(w->parent) && Find(w->parent)->task == &task))
            owned.push_back(w->handle);
    for (HWND hwnd : owned)
        Destroy(hwnd);
    std::erase_if(m_timers, [&](auto& entry) {
        if (entry.second.task != &task)
            return false;
        m_desktop.Clock().Cancel(entry.second.event);
        return true;
    });
}

} // namespace platform
