#pragma once
// What IsDialogMessage does with the keyboard: Tab and Shift+Tab go from tab stop to tab stop,
// the arrows within a group (pressing a radio button they land on), Enter presses the focused
// push button or else the default one (IDOK without one), Esc presses IDCANCEL, and a letter
// marked with '&' in a control's text goes to that control. A control keeps the keys its
// WM_GETDLGCODE asks for.

#include "platform/Messages.h"

namespace platform::dialogs {

class DialogKeyboard {
public:
    // `filterCode` is what the WH_MSGFILTER hooks are told: MSGF_DIALOGBOX, or MSGF_MESSAGEBOX in a
    // message box's loop.
    [[nodiscard]] static bool IsDialogMessage(HWND dialog, MSG* msg, int filterCode);

private:
    [[nodiscard]] static bool KeyDown(HWND dialog, const MSG& msg, LRESULT code);
    static void Press(HWND dialog, WORD id);
    static void PressButton(HWND button);
    [[nodiscard]] static bool Mnemonic(HWND dialog, char letter);
};

} // namespace platform::dialogs
