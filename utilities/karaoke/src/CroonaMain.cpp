// CROONA: a hidden main window that, 50 ms after it is made, runs the switch dialog; the program
// ends when the dialog destroys it.

#include "Croona.h"
#include "CroonaIds.h"
#include "MixerApi.h"
#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Session.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

namespace croona {

// Starts the program, holds its shared state and ends it. WinMain opens the mixer, creates a main
// window that stays hidden and runs the message loop; a single timer tick in that window reads the
// settings and opens the switch dialog. The dialog works on g_program and destroys the main window
// when it is done, which posts the quit message and ends the loop. The mixer must be open before
// the dialog starts, because the dialog's first act is to send it a message.
Program g_program;

namespace {

constexpr UINT kStartTimer = 1;
constexpr UINT kStartDelayMs = 50;
constexpr const char* kMainClass = "GenericWClass";

} // namespace

LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetTimer(hwnd, kStartTimer, kStartDelayMs, nullptr);
        return 0;
    case WM_TIMER:
        // DialogBox runs its own message loop and returns only when the dialog ends. A timer still
        // running would fire again inside that loop and open a second dialog.
        KillTimer(hwnd, kStartTimer);
        // The dialog applies the stored state as it opens, so the settings must be read by now.
        ReadSettings();
        RegisterKaraokeDialogClass(g_program.instance);
        DialogBox(g_program.instance, MAKEINTRESOURCE(IDD_KARAOKE), hwnd,
            reinterpret_cast<DLGPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(&ABOUT), g_program.instance)));
        return 0;
    case WM_CLOSE:
        // Asks for the end of the whole session, as this program always did; the desktop only
        // records the request.
        ExitWindows(0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

namespace {

bool RegisterMainClass(HINSTANCE instance)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = &MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "ONICON");
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = "GenericMenu";
    wc.lpszClassName = kMainClass;
    return RegisterClass(&wc) != 0;
}

bool CreateMainWindow(HINSTANCE instance)
{
    g_program.mainWindow = CreateWindow(kMainClass, "Croona", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, HWND(), HMENU(), instance, nullptr);
    if (!g_program.mainWindow)
        return false;
    ShowWindow(g_program.mainWindow, SW_HIDE);
    return true;
}

} // namespace

} // namespace croona

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int)
{
    using namespace croona;
    // A previous instance means the program is already running, so a second copy leaves before it
    // touches the mixer.
    if (previous)
        return 0;
    g_program = Program {};
    g_program.instance = instance;
    ResetMixerApi();
    if (OpenMixer() != 0)
        return 0;
    if (!RegisterMainClass(instance) || !CreateMainWindow(instance)) {
        // No dialog will run on this path, and it is the dialog that otherwise closes the mixer.
        CallMixerClose(g_program.mixer);
        return 0;
    }
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

QOR_EXPORTS({ 1, "MAINWNDPROC", reinterpret_cast<const void*>(&croona::MAINWNDPROC) },
    { 2, "ABOUT", reinterpret_cast<const void*>(&croona::ABOUT) },
    { 3, "DLGABOUTPROC", reinterpret_cast<const void*>(&croona::DLGABOUTPROC) });
