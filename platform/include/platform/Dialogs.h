#pragma once
// Dialog boxes: the system dialog class "#32770", dialogs made from DIALOG templates (coordinates
// in dialog units of the system font), modal loops, keyboard navigation between the controls and
// the dialog-item calls. The dialog styles and command ids are in Styles.h.

#include "platform/Controls.h"
#include "platform/Messages.h"

// A dialog procedure answers TRUE when it handled the message; its real result then goes in
// DWL_MSGRESULT. WM_INITDIALOG, WM_CTLCOLOR, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
// WM_QUERYDRAGICON answer with the procedure's return value itself.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// The window bytes of the dialog class; each long holds a whole pointer.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
constexpr int DLGWINDOWEXTRA = 30;

// The system dialog class, for GetClassInfo and CreateWindow.
inline constexpr const char* kDialogClassName = "#32770";

constexpr UINT DM_GETDEFID = WM_USER + 0; // MAKELONG(id, DC_HASDEFID), or 0 without a default
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers: what a control wants of the keyboard, and what kind of control it is.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The procedure of "#32770": calls the window's DWL_DLGPROC and does the default handling (the
// background by WM_CTLCOLOR, focus kept across activation, the default push button, WM_CLOSE as
// IDCANCEL, WM_NEXTDLGCTL, DM_GETDEFID/DM_SETDEFID, WM_SETFONT/WM_GETFONT) when that answers FALSE.
// It keeps its own state in the window bytes after DWL_USER and sets it up as it is first needed,
// so a class in front of it may answer WM_NCCREATE and WM_CREATE itself.
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Modal dialogs: the owner (its top-level window) is disabled while the dialog runs its loop,
// which waits through GetMessage, so other tasks and interrupt time go on. Returns EndDialog's
// result, or -1 when the dialog could not be made. A WM_QUIT ends the loop and is posted again.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, LPARAM initParam);
// Modeless dialogs; 0 when the template is missing or malformed or a control cannot be made.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc, LPARAM initParam);
// Ends a modal dialog's loop with `result`; the loop destroys the dialog.
void EndDialog(HWND dialog, int result);

// Handles a message for the dialog if it is one: keys navigate (Tab, Shift+Tab, the arrows within
// a group, mnemonics), Enter and Esc become WM_COMMAND of the default button (IDOK when there is
// none) and of IDCANCEL; every other message of the dialog or its controls is translated and
// dispatched. The WH_MSGFILTER hooks see each message first, with MSGF_DIALOGBOX. FALSE when the
// message is not for the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Dialog items.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The text as a number; *translated (when given) says whether it was one. Leading blanks are
// skipped; anything after the digits makes it fail.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and unchecks the other radio buttons from firstId to lastId.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
// The next (or previous) visible, enabled WS_TABSTOP control after `control`, wrapping round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of `control`'s group (from a WS_GROUP control
// up to the next one), wrapping round within the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units: a horizontal unit is a quarter, a vertical unit an eighth of the system font's
// average character width and height. GetDialogBaseUnits answers MAKELONG(width, height).
DWORD GetDialogBaseUnits();
void MapDialogRect(HWND dialog, RECT* rect);
