#pragma once
// The state the system keeps for windows of one kind (a list box's items, a window's scroll
// bars), kept beside the window by its handle. An entry is tied to the very window it was made
// for, so a handle value that comes back for another window finds nothing, and entries of an
// earlier desktop are dropped when a new one runs. Entries are shared, so a procedure keeps its
// state alive while a notification it sends destroys the window.

#include "kernel/Desktop.h"
#include "user/WindowManager.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace platform::controls {

template <class T>
class WindowData {
public:
    [[nodiscard]] std::shared_ptr<T> Find(HWND hwnd)
    {
        Forget();
        auto it = m_entries.find(hwnd.value);
        if (it == m_entries.end())
            return nullptr;
        if (WindowOf(hwnd) != it->second.window) {
            m_entries.erase(it);
            return nullptr;
        }
        return it->second.data;
    }

    // Replaces whatever the window had.
    std::shared_ptr<T> Attach(HWND hwnd, std::shared_ptr<T> data)
    {
        Forget();
        m_entries[hwnd.value] = Entry { WindowOf(hwnd), data };
        return data;
    }

    void Erase(HWND hwnd) { m_entries.erase(hwnd.value); }

private:
    struct Entry {
        const Window* window = nullptr;
        std::shared_ptr<T> data;
    };

    static const Window* WindowOf(HWND hwnd)
    {
        Desktop* desktop = Desktop::Current();
        return desktop ? desktop->Windows().Find(hwnd) : nullptr;
    }

    // Entries belong to the desktop they were made on.
    void Forget()
    {
        Desktop* desktop = Desktop::Current();
        if (desktop != m_desktop) {
            m_entries.clear();
            m_desktop = desktop;
        }
    }

    Desktop* m_desktop = nullptr;
    std::unordered_map<WORD, Entry> m_entries;
};

// The states of every window of one kind.
template <class T>
WindowData<T>& StatesOf()
{
    static WindowData<T> states;
    return states;
}

// A kind of window's procedure run on its state: made fresh at WM_NCCREATE (or at the first
// message when a class in front of it kept WM_NCCREATE to itself) and dropped after WM_NCDESTROY.
template <class T>
LRESULT DispatchToState(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowData<T>& states = StatesOf<T>();
    std::shared_ptr<T> state = msg == WM_NCCREATE ? nullptr : states.Find(hwnd);
    if (!state)
        state = states.Attach(hwnd, std::make_shared<T>(hwnd));
    LRESULT result = state->Handle(msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
        states.Erase(hwnd);
    return result;
}

} // namespace platform::controls
