// Hello: the smallest program of the desktop. Started with "/Notify:<window>" it tells that window
// its instance and previous instance through the registered message "HelloReport", then waits for
// WM_CLOSE; started plainly it greets the user and ends. `HelloStarts` counts the starts its copy
// of the data has seen, so a test can tell copies that share data from copies that do not.

#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kClassName[] = "HelloWindow";

LRESULT HelloWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND NotifyTarget(LPCSTR commandLine)
{
    static constexpr char kSwitch[] = "/Notify:";
    const char* at = std::strstr(commandLine, kSwitch);
    if (!at)
        return HWND();
    return HWND(static_cast<WORD>(std::strtoul(at + sizeof kSwitch - 1, nullptr, 10)));
}

} // namespace

QOR_PUBLIC int HelloStarts;
int HelloStarts = 0;

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int)
{
    ++HelloStarts;
    if (!previous) {
        WNDCLASS wc;
        wc.lpfnWndProc = HelloWndProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        if (!RegisterClass(&wc))
            return 1;
    }
    HWND target = NotifyTarget(commandLine);
    if (!target) {
        char text[128];
        wsprintf(text, "Hello from instance %d of the desktop.", instance.value);
        MessageBox(HWND(), text, "Hello", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    HWND hwnd = CreateWindow(kClassName, "Hello", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), instance, nullptr);
    if (!hwnd)
        return 1;
    SendMessage(target, RegisterWindowMessage("HelloReport"), instance.value, MAKELPARAM(previous.value, hwnd.value));

    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0))
        DispatchMessage(&msg);
    return static_cast<int>(msg.wParam);
}
