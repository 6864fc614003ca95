#pragma once
// Moving between a dialog's controls: the next tab stop, the next control of a group, and the
// focus as the dialog manager gives it (an edit's text selected, the default outline following
// the focused push button and going back to the default button when the focus leaves buttons).

#include "platform/Messages.h"

namespace platform::dialogs {

class DialogNavigation {
public:
    [[nodiscard]] static HWND NextTabItem(HWND dialog, HWND control, bool previous);
    [[nodiscard]] static HWND NextGroupItem(HWND dialog, HWND control, bool previous);
    // The dialog's own child that is or holds `hwnd`; 0 when it lies outside the dialog.
    [[nodiscard]] static HWND ChildOf(HWND dialog, HWND hwnd);
    // WM_GETDLGCODE of a control, with the message the dialog manager is deciding about.
    [[nodiscard]] static LRESULT DialogCode(HWND control, const MSG* msg = nullptr);

    static void Focus(HWND dialog, HWND control);
    static void UpdateDefaultButton(HWND dialog, HWND focus);
    // DM_GETDEFID's answer: the id set with DM_SETDEFID, else the first default push button's.
    [[nodiscard]] static LRESULT DefaultId(HWND dialog);
};

} // namespace platform::dialogs
