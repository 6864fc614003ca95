#pragma once
// Window classes, windows, window timers and registered messages of the desktop; how a message
// reaches a window procedure, directly or through another task.

#include "kernel/Timeline.h"
#include "platform/Messages.h"
#include "user/ExtraBytes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Desktop;
class Task;

struct WindowClass {
    std::string name; // folded for lookup
    std::string className;
    WNDCLASS info;
    std::string menuName;
    ExtraBytes extra;
    bool global = false;
};

struct Window {
    HWND handle;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    Task* task = nullptr;
    HWND parent;
    HWND owner;
    DWORD style = 0;
    DWORD exStyle = 0;
    WORD id = 0;
    HINSTANCE instance;
    std::string text;
    ExtraBytes extra;
    RECT rect; // in the parent's client coordinates
    std::vector<HWND> children; // top of the z-order first
    bool destroying = false;
};

class WindowManager {
public:
    explicit WindowManager(Desktop& desktop) : m_desktop(desktop) { }
    ~WindowManager();

    ATOM RegisterClass(const WNDCLASS& wc);
    bool UnregisterClass(LPCSTR name, HINSTANCE instance);
    [[nodiscard]] WindowClass* FindClass(LPCSTR name, HINSTANCE instance) const;

    [[nodiscard]] Window* Find(HWND hwnd) const;
    HWND Create(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, RECT rect, HWND parent,
        HMENU menu, HINSTANCE instance, void* param);
    bool Destroy(HWND hwnd);
    [[nodiscard]] std::vector<HWND> TopLevelWindows() const { return m_topLevel; }

    // Calls the window procedure on the calling task.
    LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // SendMessage: directly on the window's own task, through the owning task otherwise.
    LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool Post(Task& task, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT id);
    // The earliest pending WM_TIMER of the task for `filter` (null: any window).
    bool TakeTimer(Task& task, HWND filter, MSG* msg, bool remove);
    bool HasPendingTimer(const Task& task) const;

    UINT RegisterMessage(LPCSTR name);

    // A task ends: its windows are destroyed and its timers killed.
    void ForgetTask(Task& task);

private:
    struct Timer {
        HWND hwnd;
        UINT id = 0;
        UINT elapseMs = 0;
        TIMERPROC proc = nullptr;
        Task* task = nullptr;
        Timeline::EventId event = 0;
        bool pending = false;
        uint64_t firedSerial = 0;
    };

    void ScheduleTimer(uint64_t key, Timer& timer);
    void KillWindowTimers(HWND hwnd);
    void Unlink(Window& w);

    Desktop& m_desktop;
    std::vector<std::unique_ptr<WindowClass>> m_classes;
    std::map<WORD, std::unique_ptr<Window>> m_windows;
    std::vector<HWND> m_topLevel;
    std::map<uint64_t, Timer> m_timers;
    uint64_t m_nextTimerKey = 1;
    uint64_t m_fireSerial = 0;
    UINT m_nextAnonymousTimer = 1;
    std::map<std::string, UINT> m_atoms;
};

} // namespace platform
