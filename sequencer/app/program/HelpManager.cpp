/*
 * Draws a one-line description over the caption and opens the help file. Mouse, menu and
 * activation messages passed on by the main window are turned into a string id, which ShowHelpLine
 * loads and paints; id 0 gives the caption back to the document. A nonzero m_shownId means
 * m_shownText is lying over the caption, and OnNcPaint draws it again after the system's own
 * painting. F1 in menus and dialogs comes through a message hook that finds the manager in g_help.
 */
#include "HelpManager.h"

#include "SequencerApp.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SongDocument.h"

#include "engine/MetronomeConfig.h"
#include "engine/Song.h"
#include "sequencer/core/SettingsStore.h"

#include "rack/ProgramInstance.h"

#include "platform/Gdi.h"
#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

constexpr int kHelpTextSize = 256;
constexpr UINT kPopupGroup = 100;

// The hook procedure and the callbacks carry no object pointer, so they reach the manager here and
// do nothing while it is null.
HelpManager* g_help = nullptr;

void CheckOneLineHelp(HWND main, bool on)
{
    CheckMenuItem(GetMenu(main), static_cast<UINT>(IDM_ONE_LINE_HELP), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void RestoreCaption()
{
    if (SongDocument* document = Objects().document)
        document->UpdateCaption();
}

} // namespace

LRESULT HelpMsgFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    return g_help ? g_help->OnMsgFilter(code, wParam, lParam) : 0;
}

HelpManager::HelpManager(HWND mainWindow)
    : m_main(mainWindow)
    , m_helpFile(ProgramInstance())
{
    // A missing setting counts as on. The menu check is set from the same value, so the window
    // needs its menu before the manager is made.
    m_on = ReadSettingInt(CFG_ONE_LINE_HELP, 1) != 0 ? 1 : 0;
    CheckOneLineHelp(m_main, m_on != 0);
    // The common dialogs announce their Help button with this registered message, whose number is
    // known only at run time.
    m_helpMessage = RegisterWindowMessage("commdlg_help");
    g_help = this;
    Objects().showHelpLine = [](int stringId) {
        if (g_help)
            g_help->ShowHelpLine(stringId);
    };
    Objects().showHelpIndex = [](HWND window) {
        if (g_help)
            g_help->ShowIndex(window);
    };
    m_hook = SetWindowsHookEx(WH_MSGFILTER, HelpMsgFilterProc, ProgramInstance(), GetCurrentTask());
}

HelpManager::~HelpManager()
{
    if (TheSong().metronome && TheSong().metronome->saveSettings)
        WriteSettingInt(CFG_ONE_LINE_HELP, m_on);
    // The shared pointer and callbacks are cleared only if they still belong to this manager.
    if (g_help == this) {
        g_help = nullptr;
        Objects().showHelpLine = nullptr;
        Objects().showHelpIndex = nullptr;
    }
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
}

void HelpManager::ShowHelpLine(int id)
{
    // Mouse moves repeat the same id constantly; leaving here avoids reloading and repainting the
    // line each time.
    if (id == m_shownId)
        return;
    const bool wasShown = m_shownId != 0;
    // The state is emptied first, so an inactive window, a missing string or an empty one ends as
    // "nothing shown". Going from 13002 to 0 then restores the caption, while going from 0 to an
    // id without a string touches nothing.
    m_shownText.clear();
    m_shownId = 0;
    if (GetActiveWindow() == m_main && m_on && id != 0 && id != -1) {
        char text[kHelpTextSize] = {};
        if (LoadString(ProgramInstance(), static_cast<UINT>(id), text, sizeof text) > 0 && text[0]) {
            m_shownText = text;
            m_shownId = id;
            PaintHelpLine(m_main);
        }
    }
    if (wasShown && m_shownId == 0)
        RestoreCaption();
}

void HelpManager::PaintHelpLine(HWND hwnd) const
{
    if (m_shownId == 0)
        return;
    // The caption lies outside the client area, so a window context is needed.
    const HDC dc = GetWindowDC(hwnd);
    const bool active = GetActiveWindow() == hwnd;
    const HFONT oldFont = SelectObject(dc, Objects().font);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkColor(dc, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT window;
    GetWindowRect(hwnd, &window);
    // One and a quarter button widths stay free at both ends: with a button width of 20 and a
    // window 600 wide, the line runs from 25 to 575.
    const int inset = GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXSIZE) / 4;
    RECT line { inset, 2 * GetSystemMetrics(SM_CYBORDER), window.right - window.left - inset,
        GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) };
    ExtTextOut(dc, line.left, line.top, ETO_OPAQUE | ETO_CLIPPED, &line, m_shownText.c_str(),
        static_cast<UINT>(m_shownText.size()), nullptr);
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

int HelpManager::IdUnderCursor() const
{
    POINT cursor;
    GetCursorPos(&cursor);
    const HWND window = WindowFromPoint(cursor);
    if (!window)
        return 0;
    POINT local = cursor;
    ScreenToClient(window, &local);
    // This returns the window itself when no child is at the point, and it also finds disabled
    // children, which WindowFromPoint passes over. A child whose id is 0 falls back to the
    // window's id.
    const HWND child = ChildWindowFromPoint(window, local);
    const int childId = child ? static_cast<int>(GetWindowWord(child, GWW_ID)) : 0;
    return childId ? childId : static_cast<int>(GetWindowWord(window, GWW_ID));
}

LRESULT HelpManager::OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (m_on)
        ShowHelpLine(static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT ? IdUnderCursor() : 0);
    else if (m_shownId)
        ShowHelpLine(0);
    return DefWindowProc(hwnd, WM_SETCURSOR, wParam, lParam);
}

void HelpManager::OnMouseMove(HWND)
{
    if (m_on)
        ShowHelpLine(IdUnderCursor());
    else if (m_shownId)
        ShowHelpLine(0);
}

void HelpManager::OnMenuSelect(HMENU menu, UINT item, UINT flags)
{
    // A closing menu reports flags of all ones, which include MF_SYSMENU, so it clears the line
    // here too.
    if (!m_on || (flags & MF_SYSMENU)) {
        if (m_shownId)
            ShowHelpLine(0);
        return;
    }
    if (!menu) {
        ShowHelpLine(0);
        return;
    }
    if (flags & MF_POPUP) {
        // For a popup, item is the popup's handle, so its string is found from its first entry:
        // 13201 / 100 * 100 gives 13200.
        const UINT first = GetMenuItemID(HMENU(static_cast<WORD>(item)), 0);
        ShowHelpLine(static_cast<int>(first / kPopupGroup * kPopupGroup));
        return;
    }
    ShowHelpLine(static_cast<int>(item));
}

void HelpManager::OnNcPaint(HWND hwnd)
{
    // The frame is drawn first; in the other order it would paint over the help line.
    DefWindowProc(hwnd, WM_NCPAINT, 0, 0);
    PaintHelpLine(hwnd);
}

void HelpManager::OnActivate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        ShowHelpLine(0);
    DefWindowProc(hwnd, WM_ACTIVATE, wParam, lParam);
}

void HelpManager::ShowIndex(HWND window) const
{
    if (window)
        WinHelp(window, m_helpFile.Path(), HELP_INDEX, 0);
}

LRESULT HelpManager::OnHelpMessage(UINT message, WPARAM wParam) const
{
    // The zero test matters when registration failed, as message number 0 would otherwise match.
    if (message != m_helpMessage || m_helpMessage == 0)
        return 0;
    ShowIndex(HWND(static_cast<WORD>(wParam)));
    return 1;
}

void HelpManager::OnCommand(HWND hwnd, WPARAM id)
{
    if (id == IDM_HELP_CONTENTS) {
        WinHelp(hwnd, m_helpFile.Path(), HELP_INDEX, 0);
    } else if (id == IDM_ONE_LINE_HELP) {
        m_on ^= 1;
        CheckOneLineHelp(m_main, m_on != 0);
        ShowHelpLine(0);
        // ShowHelpLine restores the caption only if a line was showing; this call refreshes it in
        // either case.
        RestoreCaption();
    }
}

LRESULT HelpManager::OnMsgFilter(int code, WPARAM wParam, LPARAM lParam) const
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        if (code == MSGF_MENU) {
            WinHelp(m_main, m_helpFile.Path(), HELP_INDEX, 0);
            return 1;
        }
        if (code == MSGF_DIALOGBOX) {
            // The key message names the control with the focus, so the loop climbs past child
            // windows to the dialog that will own the help.
            HWND top = msg->hwnd;
            while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD))
                top = GetParent(top);
            ShowIndex(top);
            return 1;
        }
    }
    return CallNextHookEx(m_hook, code, wParam, lParam);
}
