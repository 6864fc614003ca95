/*
 * Runs the frame window around the mixer panel: registers its class, creates it, sizes it and
 * answers its messages. The free window procedure finds the object through g_app, which the
 * constructor sets and the destructor clears, and uses default handling outside that time.
 * CreateFrame adds the menu entries and hot key, opens the panel, then shows and fits the frame.
 * Later messages go through WndProc to the command, system-menu and hot-key handlers. The
 * always-on-top state is kept in the settings rather than in a member, so the menu mark, the
 * window order and the stored value must change together.
 */
#include "tromvel/MixerApp.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "rack/AboutBox.h"
#include "rack/QorDialog.h"
#include "rack/Settings.h"
#include "rack/WindowObject.h"
#include "tromvel/HotKey.h"
#include "tromvel/TromvelIds.h"
#include "tromvel/TromvelProgram.h"

namespace tromvel {

namespace {

constexpr char kFrameClass[] = "QRAK";
constexpr int kFrameX = 10;
constexpr int kFrameY = 5;
constexpr int kFrameWidthQuarters = 315;
enum : int { kSectionMixer = 0 };
enum : int { kKeyOnTop = 11 };

MixerApp* g_app = nullptr;

void MakeTopmost(HWND frame, bool topmost)
{
    // The no-move and no-size flags make the four zeros meaningless, so just the window's place in
    // the stacking order changes, without taking the focus.
    SetWindowPos(frame, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace

LRESULT MixerFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!g_app)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return g_app->WndProc(hwnd, msg, wParam, lParam);
}

MixerApp::MixerApp(HINSTANCE instance)
    : RackFrameApp("Tromvel", "TROMVEL.HLP")
    , m_panel(std::make_unique<cardmixer::MixerPanel>(instance))
    , m_instance(instance)
{
    g_app = this;
}

MixerApp::~MixerApp()
{
    // The panel is destroyed by hand because the member would otherwise outlive the brush,
    // resource holder and hot key that the next call deletes.
    m_panel.reset();
    ReleaseProgramObjects();
    if (g_app == this)
        g_app = nullptr;
}

BOOL MixerApp::RegisterClasses()
{
    WNDCLASS wc {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &MixerFrameWndProc;
    wc.hInstance = m_instance;
    wc.hIcon = LoadIcon(m_instance, "RAK");
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kFrameClass;
    return RegisterClass(&wc) && RegisterRakBaseClass() && RegisterQorDlgClass(m_instance);
}

BOOL MixerApp::CreateFrame(LPCSTR commandLine, int showCommand)
{
    if (!MakeProcInstance(reinterpret_cast<FARPROC>(&RakSlotDlgProc), m_instance))
        return 0;
    // The width follows the system font: a base unit of 8 gives 8 * 315 / 4 = 630 pixels. The
    // height starts at 0, and FitFrameToPanel later replaces both.
    const int width = LOWORD(GetDialogBaseUnits()) * kFrameWidthQuarters / 4;
    HWND frame = CreateWindow(kFrameClass, "Tromvel", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kFrameX, kFrameY, width,
        0, HWND(), HMENU(), m_instance, nullptr);
    if (!frame)
        return 0;
    // FALSE asks for the frame's own copy of the system menu, which may be changed. Position -1
    // appends, so the entries appear in the order of these calls.
    HMENU system = GetSystemMenu(frame, FALSE);
    InsertMenu(system, UINT(-1), MF_BYPOSITION | MF_STRING, IDM_ABOUT, "&About Tromvel...");
    // CreateHotKey reports whether the object was made, not whether the key was hooked, so the
    // entry also appears for a key that could not be armed and the user can choose another.
    if (CreateHotKey(frame))
        InsertMenu(system, UINT(-1), MF_BYPOSITION | MF_STRING, IDM_HOTKEY, "&Hot Key...");
    InsertMenu(system, UINT(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenu(system, UINT(-1), MF_BYPOSITION | MF_STRING, IDM_ONTOP, "Always on &Top");
    if (Settings::ReadInt(kSectionMixer, kKeyOnTop, 0)) {
        CheckMenuItem(system, IDM_ONTOP, MF_BYCOMMAND | MF_CHECKED);
        MakeTopmost(frame, true);
    }
    SetAccelerators(LoadAccelerators(m_instance, "BRACCEL"));
    // FitFrameToPanel works through Frame(), so the handle has to be stored before it runs.
    SetFrame(frame);
    if (!m_panel->Prepare(frame, commandLine, showCommand) || !m_panel->Open(frame, 0))
        return 0;
    ShowWindow(frame, showCommand);
    FitFrameToPanel();
    AfterCreateFrame();
    return 1;
}

void MixerApp::FitFrameToPanel()
{
    RECT panel;
    m_panel->GetRect(&panel);
    // The normal position is changed instead of the current rectangle, so a frame started
    // minimized has the right size once restored. A 600 by 200 panel with 1-pixel borders and a
    // 20-pixel caption gives 602 by 221: two borders across, one border and the caption down.
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    GetWindowPlacement(Frame(), &placement);
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + (panel.right - panel.left) + 2 * GetSystemMetrics(SM_CXBORDER);
    normal.bottom = normal.top + (panel.bottom - panel.top) + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
    SetWindowPlacement(Frame(), &placement);
}

BOOL MixerApp::QueryClose() { return m_panel->Close(); }

LRESULT MixerApp::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_ACTIVATE:
        // wParam is zero on deactivation. The test for an open panel matters because an activation
        // can arrive while CreateFrame is still at work.
        if (wParam && m_panel->IsOpen())
            cardmixer::RefreshMixerPanel();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Nothing is drawn, but the pair validates the update region; without it Windows would
        // keep sending WM_PAINT.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
    case UM_TOGGLEUNIT:
        OnClose();
        return 0;
    case WM_ENDSESSION:
        OnEndSession(wParam);
        return 0;
    case WM_ACTIVATEAPP:
    case WM_NCDESTROY:
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The system's own minimum could hold the frame wider than a narrow panel, so the limit is
        // lowered to 10 by 10.
        info->ptMinTrackSize = POINT { kMinimumTrackSize, kMinimumTrackSize };
        return 0;
    }
    case WM_COMPACTING:
        OnCompacting(wParam);
        return 0;
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hwnd, wParam, lParam);
    case UM_HOTKEY:
        OnHotKey();
        return 0;
    case UM_APPLYCMDLINE:
        ShowWindow(Frame(), static_cast<int>(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

BOOL MixerApp::OnCommand(UINT id)
{
    // A command that arrives while another is still being handled is dropped and reported as
    // unhandled.
    if (m_inCommand)
        return 0;
    m_inCommand = true;
    BOOL handled = 0;
    if (id == CMD_MIXER_TOGGLE) {
        OnClose();
        handled = 1;
    }
    m_inCommand = false;
    return handled;
}

LRESULT MixerApp::OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The program's ids, 100 to 102, lie far below the system's SC_ values, which start at 0xF000.
    // Those must reach DefWindowProc, or moving, minimizing and closing from the menu would stop
    // working.
    switch (wParam) {
    case IDM_ABOUT:
        if (AboutBox* about = ProgramAboutBox())
            about->Show(hwnd, m_instance);
        return 0;
    case IDM_HOTKEY:
        if (HotKey* hotKey = ProgramHotKey())
            hotKey->ShowDialog(hwnd, m_instance);
        return 0;
    case IDM_ONTOP: {
        // The stored value decides the flip: a stored 1 clears the check mark, drops the frame out
        // of the topmost group and stores 0.
        const bool wasOnTop = Settings::ReadInt(kSectionMixer, kKeyOnTop, 0) != 0;
        CheckMenuItem(GetSystemMenu(hwnd, FALSE), IDM_ONTOP, MF_BYCOMMAND | (wasOnTop ? MF_UNCHECKED : MF_CHECKED));
        MakeTopmost(hwnd, !wasOnTop);
        Settings::WriteInt(kSectionMixer, kKeyOnTop, wasOnTop ? 0 : 1);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

void MixerApp::OnHotKey()
{
    cardmixer::RefreshMixerPanel();
    ShowWindow(Frame(), SW_SHOWNORMAL);
    // SWP_NOACTIVATE is left out, so the call also activates the frame, while its place in the
    // stacking order is left to ShowWindow.
    SetWindowPos(Frame(), HWND(), 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace tromvel
