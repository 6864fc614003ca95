/*
 * Turns the keystrokes of a modal or modeless dialog into focus moves and button presses before
 * they reach a control. IsDialogMessage asks the target control through WM_GETDLGCODE which keys
 * it keeps, offers the others to KeyDown or Mnemonic, and dispatches whatever they leave. Focus
 * changes go through DialogNavigation, and nothing is remembered between calls.
 */
#include "dialogs/DialogKeyboard.h"

#include "dialogs/DialogNavigation.h"
#include "kernel/files/AsciiCase.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <string>

namespace platform::dialogs {

namespace {

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The letter after a single '&' in a control's text, 0 for none.
char MnemonicOf(HWND control)
{
    char text[256] {};
    GetWindowText(control, text, sizeof text);
    for (size_t i = 0; text[i] && text[i + 1]; ++i) {
        if (text[i] != '&')
            continue;
        // A doubled "&&" is a literal ampersand, so both characters are skipped: "Save && E&xit"
        // yields 'x'.
        if (text[i + 1] != '&')
            return LowerAscii(text[i + 1]);
        ++i;
    }
    return 0;
}

} // namespace

bool DialogKeyboard::IsDialogMessage(HWND dialog, MSG* msg, int filterCode)
{
    // False leaves the message to the caller to dispatch. After true it has been dealt with here
    // and must not be dispatched again.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return false;
    if (CallMsgFilter(msg, filterCode))
        return true;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
        LRESULT code = DialogNavigation::DialogCode(msg->hwnd, msg);
        if (!(code & DLGC_WANTALLKEYS)) {
            bool handled = false;
            // Alt with a letter arrives as WM_SYSCHAR and is tried even when the control wants
            // characters, so mnemonics still work from an edit. A plain letter is tried only where
            // the control does not take typing.
            if (msg->message == WM_KEYDOWN)
                handled = KeyDown(dialog, *msg, code);
            else if (msg->message == WM_SYSCHAR || !(code & DLGC_WANTCHARS))
                handled = Mnemonic(dialog, static_cast<char>(msg->wParam));
            if (handled)
                return true;
        }
    }
    // TranslateMessage is what makes a WM_CHAR from a key press, so a key handled above never
    // produces its character.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return true;
}

bool DialogKeyboard::KeyDown(HWND dialog, const MSG& msg, LRESULT code)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        DialogNavigation::Focus(dialog, DialogNavigation::NextTabItem(dialog, msg.hwnd, shift));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        HWND next = DialogNavigation::NextGroupItem(dialog, msg.hwnd, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        // NextGroupItem returns the starting control when no other one is usable; the key is then
        // used up without a move.
        if (!next || next == DialogNavigation::ChildOf(dialog, msg.hwnd))
            return true;
        DialogNavigation::Focus(dialog, next);
        // The focus change runs window procedures that may destroy the control, hence the check
        // before it is used again.
        if (IsWindow(next) && (DialogNavigation::DialogCode(next) & DLGC_RADIOBUTTON))
            PressButton(next);
        return true;
    }
    case VK_RETURN: {
        LRESULT id = DialogNavigation::DefaultId(dialog);
        WORD command = HIWORD(static_cast<uint64_t>(id)) == DC_HASDEFID ? LOWORD(static_cast<uint64_t>(id)) : IDOK;
        // `code` belongs to the control with the focus: if that is a push button, its own id
        // replaces the default one.
        if (IsPushButton(code))
            command = static_cast<WORD>(GetDlgCtrlID(msg.hwnd));
        Press(dialog, command);
        return true;
    }
    case VK_ESCAPE:
    case VK_CANCEL:
        Press(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

// Sends the WM_COMMAND a click would send. An id without a control is still sent, so Esc reaches a
// dialog that has no Cancel button; a disabled button only beeps.
void DialogKeyboard::Press(HWND dialog, WORD id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button.value, BN_CLICKED));
}

void DialogKeyboard::PressButton(HWND button)
{
    // The space bar presses a button as a user would, so the button itself decides what it means.
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    // The key down may already have closed the dialog and its button.
    if (IsWindow(button))
        SendMessage(button, WM_KEYUP, VK_SPACE, 0);
}

bool DialogKeyboard::Mnemonic(HWND dialog, char letter)
{
    letter = LowerAscii(letter);
    if (!letter)
        return false;
    // The first enabled match in window order wins; a later control with the same letter is not
    // reached.
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        LRESULT code = DialogNavigation::DialogCode(h);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)) || MnemonicOf(h) != letter || !IsWindowEnabled(h))
            continue;
        if (code & DLGC_STATIC) {
            // A label hands its letter to the control that follows it.
            HWND next = DialogNavigation::NextTabItem(dialog, h, false);
            DialogNavigation::Focus(dialog, next);
            return true;
        }
        DialogNavigation::Focus(dialog, h);
        if (IsWindow(h))
            PressButton(h);
        return true;
    }
    return false;
}

} // namespace platform::dialogs
