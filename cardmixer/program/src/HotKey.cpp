/*
 * Holds the key combination that brings the mixer forward and arms it through three entry points
 * bound at run time from a library. BindGaintap has to succeed before a HotKey is made for the
 * constructor to hook anything; without it the object and its dialog still exist. The constructor
 * reads the stored combination and registers it for the frame, and the destructor takes the hook
 * out. While ShowDialog runs, the free dialog procedure reaches the object through g_dialogOwner,
 * and Accept offers a new key to the library before storing it.
 */
#include "tromvel/HotKey.h"

#include "controls/Fadro.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "rack/QorDialog.h"
#include "rack/Settings.h"
#include "tromvel/TromvelIds.h"

#include <cstdio>

namespace tromvel {

namespace {

enum : int { kSectionHotKey = 1 };
enum : int { kKeyKey = 8, kKeyAlt = 9, kKeyShift = 10 };

constexpr LPCSTR kRefusedKey = "This key cannot be a hot key.\nChoose a letter from A to Z or a digit.";

GaintapCalls g_gaintap;
HotKey* g_dialogOwner = nullptr;

// The range test guards the cast: a stored 321 (0x141) would otherwise be cut to 0x41 and pass as
// 'A'. Letters beyond A to Z may pass here and are left for the library to refuse in Accept.
bool IsKeyCharacter(int character) { return character > 0 && character <= 0xFF && IsCharAlphaNumeric(static_cast<char>(character)); }

} // namespace

bool BindGaintap(HINSTANCE library)
{
    // Bound into a local first, so a library that lacks one of the three leaves g_gaintap as it
    // was, and testing HOOKSET alone tells that the other two are there as well.
    GaintapCalls bound;
    bound.HOOKSET = reinterpret_cast<decltype(bound.HOOKSET)>(GetProcAddress(library, "HOOKSET"));
    bound.SETHOOK = reinterpret_cast<decltype(bound.SETHOOK)>(GetProcAddress(library, "SETHOOK"));
    bound.REMOVEHOOK = reinterpret_cast<decltype(bound.REMOVEHOOK)>(GetProcAddress(library, "REMOVEHOOK"));
    if (!bound.HOOKSET || !bound.SETHOOK || !bound.REMOVEHOOK)
        return false;
    g_gaintap = bound;
    return true;
}

// A stored key that is no letter or digit (the file is the user's to edit) reads as the default:
// the dialog would otherwise put it back into the key field for ever, each time it fails the check.
HotKey::HotKey(HWND frame)
    : key(static_cast<int16_t>(Settings::ReadInt(kSectionHotKey, kKeyKey, kDefaultHotKey)))
    , alt(static_cast<int16_t>(Settings::ReadInt(kSectionHotKey, kKeyAlt, 0)))
    , shift(static_cast<int16_t>(Settings::ReadInt(kSectionHotKey, kKeyShift, 0)))
{
    if (!IsKeyCharacter(key))
        key = kDefaultHotKey;
    // The first argument is 1 here, together with the frame; Accept passes 2 and no window when it
    // changes the combination.
    if (g_gaintap.HOOKSET)
        hooked = g_gaintap.HOOKSET(1, frame, key, ctrl, alt, shift);
    // hooked guards SETHOOK here and REMOVEHOOK in the destructor, which keeps the two calls
    // paired.
    if (hooked)
        g_gaintap.SETHOOK();
}

HotKey::~HotKey()
{
    if (hooked)
        g_gaintap.REMOVEHOOK();
}

void HotKey::ShowDialog(HWND frame, HINSTANCE instance)
{
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(&HotKeyDlgProc), instance);
    // A dialog procedure gets no object pointer, so the owner is published for exactly as long as
    // the modal dialog runs.
    g_dialogOwner = this;
    RunModalDialog(instance, "HOTKEY", frame, reinterpret_cast<DLGPROC>(proc));
    g_dialogOwner = nullptr;
    FreeProcInstance(proc);
}

void HotKey::ShowKey(HWND dialog)
{
    char text[2];
    std::snprintf(text, sizeof text, "%c", static_cast<char>(key));
    SetDlgItemText(dialog, IDC_HOTKEY_KEY, text);
}

void HotKey::CheckTypedKey(HWND dialog)
{
    char text[2] = "";
    GetDlgItemText(dialog, IDC_HOTKEY_KEY, text, sizeof text);
    // An empty field passes, because deleting the old character before typing a new one also
    // raises EN_CHANGE.
    if (text[0] == '\0' || IsKeyCharacter(static_cast<unsigned char>(text[0])))
        return;
    MessageBeep(MB_ICONHAND);
    // Setting the text raises EN_CHANGE again; key holds a character that passes the check, so the
    // nested call ends there.
    ShowKey(dialog);
}

BOOL HotKey::Accept(HWND dialog)
{
    ctrl = 1;
    alt = SendDlgItemMessage(dialog, IDC_HOTKEY_ALT, CM_GETSTATE, 0, 0) ? 1 : 0;
    shift = SendDlgItemMessage(dialog, IDC_HOTKEY_SHIFT, CM_GETSTATE, 0, 0) ? 1 : 0;
    char text[2] = "";
    if (GetDlgItemText(dialog, IDC_HOTKEY_KEY, text, sizeof text) != 1)
        return 0;
    // By way of unsigned char, so that a character above 127 does not turn negative.
    const int16_t typed = static_cast<unsigned char>(text[0]);
    // The library is asked first: a key it refuses, once stored, would bring nothing forward now or
    // after the next start. It keeps its old combination then, and so does the dialog.
    if (g_gaintap.HOOKSET && !g_gaintap.HOOKSET(2, HWND(), typed, ctrl, alt, shift)) {
        MessageBox(dialog, kRefusedKey, "Hot Key", MB_OK | MB_ICONEXCLAMATION);
        ShowKey(dialog);
        return 0;
    }
    key = typed;
    Settings::WriteInt(kSectionHotKey, kKeyKey, key);
    Settings::WriteInt(kSectionHotKey, kKeyAlt, alt);
    Settings::WriteInt(kSectionHotKey, kKeyShift, shift);
    return 1;
}

BOOL HotKey::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Commands use the 16-bit layout: the control id fills wParam and the notification code is the
    // high word of lParam.
    const WORD code = HIWORD(static_cast<uint64_t>(lParam));
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, IDC_HOTKEY_ALT, CM_SETSTATE, alt ? 1 : 0, 0);
        SendDlgItemMessage(dialog, IDC_HOTKEY_SHIFT, CM_SETSTATE, shift ? 1 : 0, 0);
        SendDlgItemMessage(dialog, IDC_HOTKEY_KEY, EM_LIMITTEXT, 1, 0);
        ShowKey(dialog);
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK && code == CN_RELEASED) {
            if (Accept(dialog))
                EndModalDialog(dialog, 1);
        } else if (wParam == IDCANCEL && code == CN_RELEASED) {
            EndModalDialog(dialog, 0);
        } else if (wParam == IDC_HOTKEY_KEY && code == EN_CHANGE) {
            CheckTypedKey(dialog);
        }
        return 0;
    case WM_CLOSE:
        EndModalDialog(dialog, 0);
        return 0;
    case WM_CTLCOLOR:
        // wParam is the device context; transparent text lets the gray brush returned below show
        // behind the labels.
        SetBkMode(HDC(wParam), TRANSPARENT);
        return HBRUSH(GetStockObject(LTGRAY_BRUSH)).value;
    default:
        return 0;
    }
}

BOOL HotKeyDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_dialogOwner ? g_dialogOwner->DlgProc(dialog, msg, wParam, lParam) : 0;
}

} // namespace tromvel
