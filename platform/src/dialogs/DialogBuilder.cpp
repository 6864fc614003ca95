/*
 * Turns a parsed template into a live window in a fixed order: create the dialog hidden, attach
 * its procedure, set its font, create the controls, send WM_INITDIALOG, then show it. Several of
 * these steps send messages whose handlers may destroy the dialog, so IsWindow is asked again
 * before the handle is used further. Create returns a null handle in that case, and destroys the
 * dialog itself when a control cannot be made.
 */
#include "dialogs/DialogBuilder.h"

#include "dialogs/DialogNavigation.h"
#include "dialogs/DialogState.h"
#include "dialogs/DialogUnits.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <strings.h>

namespace platform::dialogs {

namespace {

// Screen pixels per inch, for the template's point size.
constexpr int kPixelsPerInch = 96;

// Pixels are dialog units whose base is 4 across and 8 down.
constexpr std::pair<int, int> kPixelUnits { 4, 8 };

// A template rectangle (x, y, width, height) in pixels, each value scaled on its own.
RECT Convert(int x, int y, int cx, int cy, std::pair<int, int> base)
{
    // ToPixels scales the width and height in the places of the right and bottom edges, and the
    // sums below make edges of them. With a base of 8 by 16, x 6 and width 50 become 12 and 100,
    // so the right edge is 112.
    RECT r = DialogUnits::ToPixels(RECT { x, y, cx, cy }, base);
    return RECT { r.left, r.top, r.left + r.right, r.top + r.bottom };
}

} // namespace

RECT DialogBuilder::Placement(const DialogTemplate& dialog, const DialogRequest& request, DWORD exStyle, std::pair<int, int> base)
{
    RECT rect = Convert(dialog.x, dialog.y, dialog.cx, dialog.cy, base);
    AdjustWindowRectEx(&rect, dialog.style, FALSE, exStyle);
    // A child's position counts from its parent's client area, so it is neither offset to the
    // screen nor kept on it.
    if (dialog.style & WS_CHILD)
        return rect;
    // The template places the client area relative to the owner's, unless DS_ABSALIGN says screen.
    if (request.owner && !(dialog.style & DS_ABSALIGN)) {
        POINT origin { 0, 0 };
        ClientToScreen(request.owner, &origin);
        OffsetRect(&rect, origin.x, origin.y);
    }
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // The left and top edges win when the dialog does not fit: on a screen 640 wide, a dialog 300
    // wide at 500 moves to 340, and one 700 wide starts at 0 and runs off the right side.
    int x = std::max(0, std::min(static_cast<int>(rect.left), GetSystemMetrics(SM_CXSCREEN) - width));
    int y = std::max(0, std::min(static_cast<int>(rect.top), GetSystemMetrics(SM_CYSCREEN) - height));
    return RECT { x, y, x + width, y + height };
}

HFONT DialogBuilder::MakeFont(const DialogTemplate& dialog)
{
    if (!(dialog.style & DS_SETFONT) || !dialog.pointSize)
        return HFONT();
    // The added 36 rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11. The minus sign
    // asks for a character height rather than a cell height.
    int height = -((*dialog.pointSize * kPixelsPerInch + 36) / 72);
    // The dialog fonts of the original were bold.
    return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, dialog.face.c_str());
}

bool DialogBuilder::CreateControls(HWND hwnd, const DialogTemplate& dialog, const DialogRequest& request, HFONT font,
    std::pair<int, int> base)
{
    DialogState state(hwnd);
    for (const DialogItemTemplate& item : dialog.items) {
        RECT p = Convert(item.x, item.y, item.cx, item.cy, base);
        LPCSTR text = item.textOrdinal ? MAKEINTRESOURCE(*item.textOrdinal) : item.text.c_str();
        void* data = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
        HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.className.c_str(), text, item.style | WS_CHILD, p.left,
            p.top, p.right - p.left, p.bottom - p.top, hwnd, HMENU(item.id), request.instance, data);
        if (!control || !IsWindow(hwnd))
            return false;
        bool isButton = strcasecmp(item.className.c_str(), "BUTTON") == 0;
        // The first default push button in template order sets the default id, and later ones
        // leave it alone.
        if (isButton && (item.style & 0x0F) == BS_DEFPUSHBUTTON && !state.HasDefaultId())
            state.SetDefaultId(item.id);
        if (font)
            SendMessage(control, WM_SETFONT, font.value, FALSE);
    }
    return true;
}

HWND DialogBuilder::Create(const DialogTemplate& dialog, const DialogRequest& request)
{
    DWORD exStyle = 0;
    if (dialog.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (dialog.style & DS_SYSMODAL)
        exStyle |= WS_EX_TOPMOST;
    const std::pair<int, int> base = request.pixels ? kPixelUnits : DialogUnits::BaseUnits();
    RECT rect = Placement(dialog, request, exStyle, base);
    LPCSTR className = dialog.className.empty() ? kDialogClassName : dialog.className.c_str();
    HWND hwnd = CreateWindowEx(exStyle, className, dialog.caption.c_str(), dialog.style & ~WS_VISIBLE, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, request.owner, HMENU(),
        request.instance, reinterpret_cast<void*>(request.initParam));
    if (!hwnd)
        return HWND();
    // Set only once the window exists, so the messages of its creation do not reach the procedure.
    SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(request.proc));
    DialogState state(hwnd);
    if (request.messageBox)
        state.MarkMessageBox();
    HFONT font = MakeFont(dialog);
    if (font) {
        // DefDlgProc may record the font as not owned while handling this message, so ownership is
        // set after it; the font is then deleted at WM_NCDESTROY. If a handler destroyed the
        // dialog meanwhile, nobody else would delete the font, so it goes here.
        SendMessage(hwnd, WM_SETFONT, font.value, FALSE);
        if (IsWindow(hwnd))
            state.SetFont(font, true);
        else
            DeleteObject(font);
    }
    if (!IsWindow(hwnd) || !CreateControls(hwnd, dialog, request, font, base)) {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        return HWND();
    }
    HWND first = DialogNavigation::NextTabItem(hwnd, HWND(), false);
    LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, first.value, request.initParam);
    if (!IsWindow(hwnd))
        return HWND();
    if (focus && first)
        DialogNavigation::Focus(hwnd, first);
    if (dialog.style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    return IsWindow(hwnd) ? hwnd : HWND();
}

} // namespace platform::dialogs
