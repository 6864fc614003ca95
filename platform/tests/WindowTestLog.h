#pragma once
// Windows for tests that write the messages they hear into one log, under names the test gives
// them ("top WM_CREATE"), and let the test answer a message before DefWindowProc does.

#include "modules/PeerMessages.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Rectangles compare and print in test expectations.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace platform::testing {

inline RECT WindowRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

inline RECT ClientRectOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

class WindowTestLog {
public:
    // Returns nothing to leave the message to DefWindowProc.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
    static constexpr const char* kClass = "QorLogWindow";
    static constexpr const char* kDoubleClickClass = "QorLogWindowDblClk";

    WindowTestLog();
    ~WindowTestLog();
    WindowTestLog(const WindowTestLog&) = delete;
    WindowTestLog& operator=(const WindowTestLog&) = delete;

    HWND Create(const char* name, DWORD style, RECT rect, HWND parent = HWND(), DWORD exStyle = 0,
        LPCSTR className = kClass);
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // Starts the log afresh, logging only these messages.
    void Watch(std::set<UINT> messages)
    {
        m_watched = std::move(messages);
        m_entries.clear();
    }
    PeerLog& Entries() { return m_entries; }
    // Takes the entries so far, leaving the log empty.
    PeerLog Take() { return std::exchange(m_entries, {}); }
    [[nodiscard]] static std::string MessageName(UINT msg);
    // Handles every message waiting for the test's task, without letting other tasks run.
    static void Pump();
    // Starts the TESTPEER program and returns its window, which it reports before WinExec returns.
    HWND StartPeer();

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Note(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Handler m_handler;
    std::set<UINT> m_watched;
    PeerLog m_entries;
    std::map<WORD, std::string> m_names;
    std::vector<std::string> m_creating; // names for windows whose first message is still to come
};

} // namespace platform::testing
