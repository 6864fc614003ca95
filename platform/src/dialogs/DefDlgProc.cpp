// The procedure of the system dialog class "#32770": the dialog procedure first, then what a
// dialog does by itself.

#include "dialogs/DialogNavigation.h"
#include "dialogs/DialogState.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

using namespace platform::dialogs;

namespace {

// Messages whose answer is the dialog procedure's return value itself.
bool AnswersDirectly(UINT msg)
{
    return msg == WM_INITDIALOG || msg == WM_CTLCOLOR || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM
        || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON;
}

LRESULT EraseBackground(HWND dialog, HDC dc)
{
    WORD kind = DialogState(dialog).IsMessageBox() ? CTLCOLOR_MSGBOX : CTLCOLOR_DLG;
    LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, dc.value, MAKELPARAM(dialog.value, kind));
    if (!brush)
        brush = DefWindowProc(dialog, WM_CTLCOLOR, dc.value, MAKELPARAM(dialog.value, kind));
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, HBRUSH(LOWORD(static_cast<uint64_t>(brush))));
    return TRUE;
}

void SaveFocus(HWND dialog)
{
    HWND focus = GetFocus();
    if (focus && DialogNavigation::ChildOf(dialog, focus))
        DialogState(dialog).SetSavedFocus(focus);
}

// Gives the focus back to the control that had it, or the first tab stop; false when the dialog
// has no control to take it.
bool RestoreFocus(HWND dialog)
{
    HWND focus = GetFocus();
    if (focus && DialogNavigation::ChildOf(dialog, focus))
        return true;
    HWND saved = DialogState(dialog).SavedFocus();
    if (!saved || !IsWindow(saved) || !DialogNavigation::ChildOf(dialog, saved))
        saved = DialogNavigation::NextTabItem(dialog, HWND(), false);
    if (!saved)
        return false;
    DialogNavigation::Focus(dialog, saved);
    return true;
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = LOWORD(static_cast<uint64_t>(lParam))
        ? HWND(wParam)
        : DialogNavigation::NextTabItem(dialog, GetFocus(), wParam != 0);
    DialogNavigation::Focus(dialog, target);
}

void SetDefaultId(HWND dialog, WORD id)
{
    DialogState(dialog).SetDefaultId(id);
    DialogNavigation::UpdateDefaultButton(dialog, GetFocus());
}

// Closing a dialog is pressing its Cancel button, unless that button is there but disabled.
void Close(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
}

LRESULT DefaultHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseBackground(dialog, HDC(wParam));
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE)
            SaveFocus(dialog);
        else if (!RestoreFocus(dialog))
            return DefWindowProc(dialog, msg, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam)
            SaveFocus(dialog);
        return DefWindowProc(dialog, msg, wParam, lParam);
    case WM_CLOSE:
        Close(dialog);
        return 0;
    case WM_NEXTDLGCTL:
        NextControl(dialog, wParam, lParam);
        return 0;
    case DM_GETDEFID:
        return DialogNavigation::DefaultId(dialog);
    case DM_SETDEFID:
        SetDefaultId(dialog, wParam);
        return TRUE;
    case WM_SETFONT:
        DialogState(dialog).SetFont(HFONT(wParam), false);
        return 0;
    case WM_GETFONT:
        return DialogState(dialog).Font().value;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    case WM_COMPAREITEM:
    case WM_QUERYDRAGICON:
        return 0;
    case WM_INITDIALOG:
        return TRUE; // without a dialog procedure the first tab stop takes the focus
    default:
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

} // namespace

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCDESTROY) {
        // The font the dialog made for its template goes with it, whatever its procedure says.
        DialogState state(hwnd);
        if (state.OwnsFont())
            DeleteObject(state.Font());
        state.SetFont(HFONT(), false);
    }
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLong(hwnd, DWL_DLGPROC))) {
        BOOL answer = proc(hwnd, msg, wParam, lParam);
        if (!IsWindow(hwnd))
            return answer;
        if (AnswersDirectly(msg)) {
            if (answer || msg == WM_INITDIALOG)
                return answer;
        } else if (answer) {
            return GetWindowLong(hwnd, DWL_MSGRESULT);
        }
    }
    return DefaultHandling(hwnd, msg, wParam, lParam);
}
