// Fonotek's program: a hidden main window that introduces itself to the master named on the
// command line, reports ready and answers the slave protocol until it is told to quit; shown, it
// names the file it holds.

#include "EngineWindow.h"
#include "Fonotek.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <memory>

namespace {

constexpr const char* kMainClass = "FonotekWnd";
// The window procedure has no other way to the engine. It is null while CreateWindow runs and
// again after the message loop, which is why the handlers test it before each use.
fonotek::Engine* g_engine = nullptr;

LRESULT FonotekWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The system assigns this number at run time, so it cannot be a case label and is compared
    // ahead of the switch.
    static const UINT slaveMessage = RegisterWindowMessage(kSlaveMessageName);
    if (g_engine && msg == slaveMessage)
        return g_engine->OnMessage(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        fonotek::AddFileControls(hwnd);
        return 0;
    case WM_CTLCOLOR:
        return fonotek::ControlBackground(HDC(wParam)).value;
    case WM_COMMAND:
        if (g_engine && LOWORD(wParam) == fonotek::IDC_FONOTEK_SAVEAS)
            g_engine->SaveAs();
        return 0;
    case WM_TIMER:
        if (g_engine)
            g_engine->OnTimer();
        return 0;
    case fonotek::UM_TAKEDATA:
        if (g_engine)
            g_engine->OnTakeData();
        return 0;
    case WM_CLOSE:
        // The master decides when the engine ends; closing only hides it.
        ShowWindow(hwnd, SW_HIDE);
        return 0;
    case WM_QUERYENDSESSION:
        return g_engine ? g_engine->QueryEndSession() : TRUE;
    case WM_ENDSESSION:
        // wParam is zero when the session stays after all, so the engine is told which of the two
        // happened.
        if (g_engine)
            g_engine->EndSession(wParam != 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    const HWND master = SlaveMasterWindow(commandLine);
    const fonotek::Script script = fonotek::Script::Read();
    // The engine exists before its window does; Attach hands it the window later, and only when
    // there is a master.
    auto engine = std::make_unique<fonotek::Engine>(master, SlaveReplyMode(commandLine), script);
    if (!script.hello) {
        engine->Notify(RAKN_HELLO, 0);
        return 0;
    }
    WNDCLASS wc {};
    wc.lpfnWndProc = &FonotekWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kMainClass;
    RegisterClass(&wc);
    HWND window = CreateWindow(kMainClass, fonotek::kFonotekCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 420, 120,
        HWND(), HMENU(), instance, nullptr);
    if (!window)
        return 0;
    // Set before Attach, so a message that arrives while Attach runs already finds the engine.
    g_engine = engine.get();
    // Without a master there is nobody to introduce the engine to, so the window is shown to the
    // user instead.
    if (master) {
        engine->Attach(window);
        if (script.ready)
            engine->Notify(RAKN_READY, 0);
    } else {
        ShowWindow(window, showCommand);
    }
    MSG msg;
    // Ends on the WM_QUIT that WM_DESTROY posts; hiding the window on WM_CLOSE does not end it.
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Cleared while the engine still lives, since the unique_ptr destroys it on return.
    g_engine = nullptr;
    return static_cast<int>(msg.wParam);
}

QOR_EXPORTS({ 1, "FONOTEKWNDPROC", reinterpret_cast<const void*>(&FonotekWndProc) });
