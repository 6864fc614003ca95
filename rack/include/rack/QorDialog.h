#pragma once
// The rack programs' own dialog manager: dialogs built from DIALOG templates whose coordinates are
// pixels, as windows of "QorDlg", a copy of the system dialog class with a procedure in front of it
// that trims the system menu, creates the controls and sends WM_INITDIALOG itself. Modal dialogs run
// in the manager's own loop.

#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "rack/DialogTemplate.h"

#include <functional>
#include <span>

inline constexpr const char* kQorDialogClassName = "QorDlg";
// What CreateDialogControls answers for a template without items.
inline constexpr HWND kNoDialogControls { WORD(0xFFFF) };

BOOL RegisterQorDlgClass(HINSTANCE instance);

// Modeless dialogs, owned by `owner`; 0 when the template is missing or malformed or the window or
// one of its controls cannot be made.
HWND CreateQorDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateQorDialogIndirect(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc);

// Modal dialogs; -1 when the dialog could not be made, with the owner left as it was.
int RunModalDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int RunModalDialogIndirect(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc);
// The modal loop itself, for a dialog `create` makes (0 when it could not); -1 when there was none.
int RunModalLoop(HWND owner, const std::function<HWND()>& create);
// The first call wins; one end flag and result serve every modal dialog, so nested ones end
// innermost first.
void EndModalDialog(HWND dialog, int result);

// The control a new dialog's WM_INITDIALOG offers the focus: the first enabled, visible tab stop
// at or after its first control, else the first control.
HWND FirstTabStop(HWND dialog, HWND first);
// Keeps Move and Close in a dialog's system menu, and Restore, Minimize, Maximize and Size as its
// style bits allow.
void TrimDialogSystemMenu(HWND hwnd, DWORD style);
// Where and how large a template's dialog window goes: the template's size with its frame, placed
// from the owner's window corner (in the owner's client area with `inOwnerClient`), kept on the
// screen; defaults stay defaults.
struct DialogFrame {
    int x;
    int y;
    int width;
    int height;
};
DialogFrame PlaceTemplateDialog(const DialogTemplateView& view, HWND owner, bool inOwnerClient);
// The window size of a dialog from its client size, by the frame its style gives it.
void AdjustDialogSize(DWORD style, int& width, int& height);
// Moves every item of the dialog that it has to its template rectangle.
void LayoutDialogItems(HWND dialog, const DialogTemplateView& view);
// Lays out a common file dialog from the custom template its record names, in screen pixels.
void RelayoutDialog(HWND dialog, const OPENFILENAME* ofn);
// Creates the controls of the template in the creation record: the first control, 0 when one
// failed, kNoDialogControls when there are none.
HWND CreateDialogControls(HWND dialog, const CREATESTRUCT* create);

LRESULT QorDlgWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
