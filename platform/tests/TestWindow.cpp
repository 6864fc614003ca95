/*
 * Creates a small window and passes its messages to the handler a test supplies, with
 * DefWindowProc taking what the handler leaves. Proc finds the object in a map keyed by window
 * handle, which its first message fills in.
 */
#include "TestWindow.h"

#include <map>

namespace platform::testing {

namespace {

std::map<WORD, TestWindow*>& Windows()
{
    static std::map<WORD, TestWindow*> windows;
    return windows;
}

TestWindow* g_creating = nullptr;

} // namespace

TestWindow::TestWindow(Handler handler) : m_handler(std::move(handler))
{
    WNDCLASS wc;
    wc.lpfnWndProc = &TestWindow::Proc;
    wc.lpszClassName = "QorTestWindow";
    RegisterClass(&wc); // a second registration in the same desktop is refused, which is fine
    g_creating = this;
    m_hwnd = CreateWindow("QorTestWindow", "test", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    g_creating = nullptr;
}

TestWindow::~TestWindow()
{
    if (IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    Windows().erase(m_hwnd.value);
}

LRESULT TestWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = Windows().find(hwnd.value);
    // Messages sent inside CreateWindow arrive before m_hwnd is assigned, so an unmapped handle is
    // taken to be the window under construction.
    TestWindow* self = it != Windows().end() ? it->second : g_creating;
    if (self && it == Windows().end())
        Windows()[hwnd.value] = self;
    if (self && self->m_handler) {
        if (auto r = self->m_handler(hwnd, msg, wParam, lParam))
            return *r;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace platform::testing
