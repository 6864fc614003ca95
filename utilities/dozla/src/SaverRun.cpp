// The run with "/s": a hidden window for the music's notifications, the other saver started and
// subclassed, and a polling loop until that saver has gone.

#include "Dozla.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <string>

namespace dozla {

namespace {

constexpr const char* kClass = "ScreenSaverClass";

bool IsInputMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || (message >= WM_KEYDOWN && message <= WM_KEYLAST);
}

// The window may already be gone when the loop ends, so its procedure is restored only while the
// handle is valid. Both fields are cleared either way.
void UnhookSaverWindow()
{
    if (g_program.savedProc && IsWindow(g_program.saverWindow))
        SetWindowLong(g_program.saverWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_program.savedProc));
    g_program.savedProc = nullptr;
    g_program.saverWindow = HWND();
}

} // namespace

// Receives three signals: the device's notification moves to the next song, WM_USER from SUBPROC
// silences the music but keeps the window, and WM_DESTROY posts the quit message that ends
// RunSaverLoop.
LRESULT MYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case MM_MCINOTIFY:
        // Stopping a song can also bring a notification, with another code; advancing on that
        // would skip songs.
        if (wParam == MCI_NOTIFY_SUCCESSFUL)
            PlayNextSong();
        return 0;
    case WM_USER:
        StopMusic();
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT SUBPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted, so the music has stopped before the saver handles the input that may close
    // it.
    if (IsInputMessage(message) && IsWindow(g_program.notifyWindow))
        SendMessage(g_program.notifyWindow, WM_USER, 0, 0);
    if (!g_program.savedProc)
        return 0;
    return CallWindowProc(g_program.savedProc, hwnd, message, wParam, lParam);
}

bool CreateSaverWindow()
{
    WNDCLASS wc {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &MYWNDPROC;
    wc.hInstance = g_program.instance;
    wc.hbrBackground = GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    // Has no size and no visible style; it exists to receive messages.
    g_program.notifyWindow = CreateWindow(kClass, "", 0, 0, 0, 0, 0, HWND(), HMENU(), g_program.instance, nullptr);
    return bool(g_program.notifyWindow);
}

void StartChainedSaver()
{
    char saver[kSettingSize];
    ReadSetting("Saver", saver, sizeof saver);
    std::string commandLine = std::string(saver) + " /s";
    WinExec(commandLine.c_str(), SW_SHOW);
}

void RunSaverLoop()
{
    // Call this after StartChainedSaver: a window active now that differs from `activeAtStart` is
    // taken for the saver's. If there is none, `saverWindow` stays null and the run ends once the
    // queue is empty.
    HWND active = GetActiveWindow();
    if (active && active != g_program.activeAtStart) {
        g_program.saverWindow = active;
        g_program.savedProc = reinterpret_cast<WNDPROC>(SetWindowLong(active, GWL_WNDPROC,
            reinterpret_cast<LONG_PTR>(MakeProcInstance(reinterpret_cast<FARPROC>(&SUBPROC), g_program.instance))));
    }
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Restored before returning, so that a surviving window does not keep calling
                // SUBPROC after this run.
                UnhookSaverWindow();
                return;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        // While the saver's window lives the loop only polls. Once it is gone, EndSaverRun
        // destroys the hidden window, and the WM_QUIT that follows is picked up by a later
        // PeekMessage.
        if (g_program.saverWindow && IsWindow(g_program.saverWindow))
            continue;
        if (IsWindow(g_program.notifyWindow))
            EndSaverRun();
    }
}

void EndSaverRun()
{
    // The music stops while the window its notifications go to still exists.
    StopMusic();
    DestroyWindow(g_program.notifyWindow);
}

} // namespace dozla
