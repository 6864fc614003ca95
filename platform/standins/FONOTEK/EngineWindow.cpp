/*
 * Lays out the engine window's controls and keeps them current. AddFileControls must run first,
 * because ShowFileName finds the name field and the button by the ids given there.
 */
#include "EngineWindow.h"

#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Styles.h"
#include "platform/Windows.h"

namespace fonotek {

namespace {

    constexpr int kMargin = 10;
    constexpr int kLabelWidth = 40;
    constexpr int kNameWidth = 340;
    constexpr int kTextHeight = 32;
    constexpr int kButtonWidth = 90;
    constexpr int kButtonHeight = 24;

    // The right and bottom of `place` are a width and a height, not edges: the name field starts
    // at x = 10 + 40 = 50 and is 340 wide.
    HWND AddControl(HWND window, LPCSTR className, LPCSTR text, DWORD style, RECT place, int id)
    {
        return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.right,
            place.bottom, window, HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    }

} // namespace

void AddFileControls(HWND window)
{
    AddControl(window, "STATIC", "File:", SS_LEFT, { kMargin, kMargin, kLabelWidth, kTextHeight }, -1);
    AddControl(window, "STATIC", "", SS_LEFT, { kMargin + kLabelWidth, kMargin, kNameWidth, kTextHeight }, IDC_FONOTEK_FILE);
    AddControl(window, "BUTTON", "Save As...", WS_TABSTOP | BS_PUSHBUTTON,
        { kMargin, 2 * kMargin + kTextHeight, kButtonWidth, kButtonHeight }, IDC_FONOTEK_SAVEAS);
}

void ShowFileName(HWND window, LPCSTR name, bool canSave)
{
    SetDlgItemText(window, IDC_FONOTEK_FILE, name);
    EnableWindow(GetDlgItem(window, IDC_FONOTEK_SAVEAS), canSave);
}

HBRUSH ControlBackground(HDC dc)
{
    // Without this each text would fill its own box with the DC's background colour over the grey
    // brush.
    SetBkMode(dc, TRANSPARENT);
    return HBRUSH(GetStockObject(LTGRAY_BRUSH));
}

} // namespace fonotek
