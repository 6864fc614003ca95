/*
 * Registers two window classes that share one procedure, which notes each message it hears, offers
 * it to the test's handler and leaves it to DefWindowProc when the handler gives no answer. The
 * procedure finds the log through a file-wide pointer set by the constructor, so the log must
 * exist before its windows. A window's name is pushed before CreateWindowEx runs, because messages
 * arrive during that call; the first one ties the name to the handle.
 */
#include "WindowTestLog.h"

#include <gtest/gtest.h>

namespace platform::testing {

namespace {

WindowTestLog* g_log = nullptr;

} // namespace

WindowTestLog::WindowTestLog()
{
    g_log = this;
    for (const char* name : { kClass, kDoubleClickClass }) {
        WNDCLASS wc;
        // This compares pointers, which works because the loop takes its names from the very
        // constants tested here. Windows sends double-click messages only to classes with
        // CS_DBLCLKS.
        wc.style = name == kDoubleClickClass ? CS_DBLCLKS : 0;
        wc.lpfnWndProc = &WindowTestLog::Proc;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        EXPECT_TRUE(RegisterClass(&wc)) << name;
    }
}

WindowTestLog::~WindowTestLog()
{
    g_log = nullptr;
}

std::string WindowTestLog::MessageName(UINT msg)
{
    // The activation, focus and left button down and up messages are absent because LogEntry names
    // them; Note asks here only when LogEntry has nothing.
    static const std::map<UINT, const char*> kNames = {
        { WM_CREATE, "WM_CREATE" }, { WM_DESTROY, "WM_DESTROY" }, { WM_MOVE, "WM_MOVE" }, { WM_SIZE, "WM_SIZE" },
        { WM_ENABLE, "WM_ENABLE" }, { WM_PAINT, "WM_PAINT" }, { WM_CLOSE, "WM_CLOSE" },
        { WM_ERASEBKGND, "WM_ERASEBKGND" }, { WM_SHOWWINDOW, "WM_SHOWWINDOW" }, { WM_CANCELMODE, "WM_CANCELMODE" },
        { WM_SETCURSOR, "WM_SETCURSOR" }, { WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE" },
        { WM_GETMINMAXINFO, "WM_GETMINMAXINFO" }, { WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING" },
        { WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED" }, { WM_NCCREATE, "WM_NCCREATE" },
        { WM_NCDESTROY, "WM_NCDESTROY" }, { WM_NCCALCSIZE, "WM_NCCALCSIZE" }, { WM_NCHITTEST, "WM_NCHITTEST" },
        { WM_NCPAINT, "WM_NCPAINT" }, { WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE" }, { WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN" },
        { WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK" }, { WM_KEYDOWN, "WM_KEYDOWN" }, { WM_KEYUP, "WM_KEYUP" },
        { WM_CHAR, "WM_CHAR" }, { WM_SYSKEYDOWN, "WM_SYSKEYDOWN" }, { WM_SYSKEYUP, "WM_SYSKEYUP" },
        { WM_SYSCHAR, "WM_SYSCHAR" }, { WM_SYSCOMMAND, "WM_SYSCOMMAND" }, { WM_TIMER, "WM_TIMER" },
        { WM_MOUSEMOVE, "WM_MOUSEMOVE" }, { WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK" },
        { WM_RBUTTONDOWN, "WM_RBUTTONDOWN" }, { WM_RBUTTONUP, "WM_RBUTTONUP" }, { WM_PARENTNOTIFY, "WM_PARENTNOTIFY" }, { WM_USER, "WM_USER" }, { WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE" },
    };
    auto it = kNames.find(msg);
    return it != kNames.end() ? it->second : "";
}

void WindowTestLog::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

HWND WindowTestLog::StartPeer()
{
    UINT hello = RegisterWindowMessage("PeerHello");
    HWND reporter = Create("reporter", WS_POPUP, RECT { 0, 0, 1, 1 });
    HWND peer;
    // The handler writes to a local of this call, so the earlier one is put back before returning.
    // A failed EXPECT does not return early, so that line is reached either way.
    Handler previous = std::exchange(m_handler, [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == hello)
            peer = HWND(static_cast<WORD>(lParam));
        return std::nullopt;
    });
    std::string command = "testpeer.exe /Report:" + std::to_string(reporter.value);
    EXPECT_GE(WinExec(command.c_str(), SW_HIDE), 32u);
    EXPECT_TRUE(IsWindow(peer)) << "the peer reports its window before WinExec returns";
    m_handler = std::move(previous);
    return peer;
}

HWND WindowTestLog::Create(const char* name, DWORD style, RECT rect, HWND parent, DWORD exStyle, LPCSTR className)
{
    // A stack, since a handler may create another window while this one is still being created.
    m_creating.push_back(name);
    HWND hwnd = CreateWindowEx(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, HMENU(), HINSTANCE(), nullptr);
    m_creating.pop_back();
    return hwnd;
}

void WindowTestLog::Note(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Naming comes before the filter: an unwatched first message must still claim the name while
    // Create holds it.
    auto named = m_names.find(hwnd.value);
    if (named == m_names.end()) {
        std::string name = m_creating.empty() ? std::to_string(hwnd.value) : m_creating.back();
        named = m_names.emplace(hwnd.value, name).first;
    }
    // Copied, because the erase below destroys the map entry. WM_NCDESTROY is a window's last
    // message, and a later window may get the same handle.
    std::string who = named->second;
    if (msg == WM_NCDESTROY)
        m_names.erase(named);
    if (!m_watched.empty() && !m_watched.contains(msg))
        return;
    std::string entry = LogEntry(who.c_str(), msg, wParam, lParam);
    if (entry.empty() && !MessageName(msg).empty())
        entry = who + " " + MessageName(msg);
    if (!entry.empty())
        m_entries.push_back(entry);
}

LRESULT WindowTestLog::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowTestLog* self = g_log;
    if (!self)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    self->Note(hwnd, msg, wParam, lParam);
    // The test is on the optional, so an answer of 0 also keeps the message from DefWindowProc.
    if (self->m_handler)
        if (auto answer = self->m_handler(hwnd, msg, wParam, lParam))
            return *answer;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace platform::testing
