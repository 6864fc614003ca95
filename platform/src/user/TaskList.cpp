/*
 * Shows a dialog of the programs' windows and acts on the choice after the dialog has ended. Run
 * first looks for a list already open, then builds the dialog and waits in a modal loop.
 * TaskListProc fills the list box and passes the outcome to End, which packs window and button
 * into one integer for Run to unpack. The window property kMark is what tells a Task List from
 * other windows.
 */
#include "user/TaskList.h"

#include "dialogs/DialogBuilder.h"
#include "dialogs/ModalLoop.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"
#include "user/ProgramWindows.h"

namespace platform {

namespace {

// SetProp puts this name on the dialog and Is looks for it, so both must use the same string.
constexpr const char* kMark = "QorTaskList";
constexpr WORD kList = 100;
constexpr WORD kEndTask = 101;

// In dialog units: the list above a row of three buttons.
dialogs::DialogTemplate Layout()
{
    using dialogs::DialogItemTemplate;
    dialogs::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.caption = "Task List";
    dialog.cx = 160;
    dialog.cy = 88;
    dialog.items = {
        DialogItemTemplate::Control("LISTBOX", WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY, kList, 6, 6, 148, 58, {}),
        DialogItemTemplate::Control("BUTTON", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK, 6, 68, 44, 14, "&Switch To"),
        DialogItemTemplate::Control("BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kEndTask, 58, 68, 44, 14, "&End Task"),
        DialogItemTemplate::Control("BUTTON", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, 110, 68, 44, 14, "Cancel"),
    };
    return dialog;
}

// Each entry carries its window handle as item data, so two programs with the same caption stay
// distinct and the choice never has to be looked up by text.
void Fill(HWND list)
{
    for (HWND program : ProgramWindows(CurrentWindows()).List()) {
        char caption[256] = "";
        GetWindowText(program, caption, sizeof caption);
        LRESULT index = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption));
        // A negative index means the list box refused the string, so there is no entry to attach a
        // handle to.
        if (index >= 0)
            SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(index), program.value);
    }
    SendMessage(list, LB_SETCURSEL, 0, 0);
}

void CentreOnScreen(HWND dialog)
{
    RECT r;
    GetWindowRect(dialog, &r);
    // Half of the space left over goes on each side: a dialog 200 pixels wide on a 640 pixel
    // screen starts at (640 - 200) / 2 = 220.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(dialog, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog's result: the chosen window in the low word, the button in the high word. It is ended
// once: its deactivation on the way out changes nothing.
void End(HWND dialog, HWND chosen, WORD command)
{
    // DWL_USER serves as the "already ended" flag. Without it, the WM_ACTIVATE sent while the
    // dialog closes would replace the user's choice with a cancel.
    if (GetWindowLong(dialog, DWL_USER))
        return;
    SetWindowLong(dialog, DWL_USER, 1);
    // Window 0x0012 with IDOK (1) gives 0x00010012. Both parts must fit in 16 bits.
    EndDialog(dialog, static_cast<int>(MAKELONG(chosen.value, command)));
}

BOOL TaskListProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetProp(dialog, kMark, HGLOBAL(1));
        Fill(GetDlgItem(dialog, kList));
        CentreOnScreen(dialog);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            End(dialog, HWND(), IDCANCEL);
        return FALSE;
    case WM_COMMAND: {
        WORD command = static_cast<WORD>(wParam);
        // The notification code travels in the high word of lParam and the control's id in wParam.
        // A double-click on an entry then counts as pressing Switch To.
        if (command == kList && HIWORD(static_cast<uint64_t>(lParam)) == LBN_DBLCLK)
            command = IDOK;
        if (command == IDCANCEL) {
            End(dialog, HWND(), IDCANCEL);
            return TRUE;
        }
        if (command != IDOK && command != kEndTask)
            return FALSE;
        HWND list = GetDlgItem(dialog, kList);
        LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
        // With nothing selected the press is handled but the dialog stays open.
        if (index >= 0)
            End(dialog, HWND(static_cast<WORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0))), command);
        return TRUE;
    }
    case WM_DESTROY:
        RemoveProp(dialog, kMark);
        return FALSE;
    default:
        return FALSE;
    }
}

HWND OpenTaskList()
{
    for (HWND top : CurrentWindows().TopLevelWindows())
        if (TaskList::Is(top))
            return top;
    return HWND();
}

} // namespace

bool TaskList::Is(HWND hwnd) { return hwnd && GetProp(hwnd, kMark); }

void TaskList::Run()
{
    if (HWND open = OpenTaskList()) {
        SetActiveWindow(open);
        return;
    }
    dialogs::DialogRequest request;
    request.proc = &TaskListProc;
    dialogs::ModalLoop loop { HWND() };
    HWND dialog = dialogs::DialogBuilder::Create(Layout(), request);
    if (!dialog)
        return;
    const auto result = static_cast<DWORD>(loop.Run(dialog, MSGF_DIALOGBOX));
    // A cancel carries a null window and neither of the two commands below, so it does nothing. A
    // chosen window may also have been destroyed before the loop returned.
    const HWND chosen(LOWORD(result));
    if (!IsWindow(chosen))
        return;
    // The chosen window is acted on once the list is gone, so the list never stands in its way.
    if (HIWORD(result) == IDOK)
        ProgramWindows(CurrentWindows()).SwitchTo(chosen, true);
    else if (HIWORD(result) == kEndTask)
        PostMessage(chosen, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace platform
