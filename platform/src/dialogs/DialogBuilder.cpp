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

struct Pixels {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

Pixels Convert(int x, int y, int cx, int cy, bool pixels)
{
    if (pixels)
        return Pixels { x, y, cx, cy };
    return Pixels { DialogUnits::ToPixelsX(x), DialogUnits::ToPixelsY(y), DialogUnits::ToPixelsX(cx), DialogUnits::ToPixelsY(cy) };
}

} // namespace

RECT DialogBuilder::Placement(const DialogTemplate& dialog, const DialogRequest& request, DWORD exStyle)
{
    Pixels p = Convert(dialog.x, dialog.y, dialog.cx, dialog.cy, request.pixels);
    RECT rect { p.x, p.y, p.x + p.cx, p.y + p.cy };
    AdjustWindowRectEx(&rect, dialog.style, FALSE, exStyle);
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
    int x = std::max(0, std::min(static_cast<int>(rect.left), GetSystemMetrics(SM_CXSCREEN) - width));
    int y = std::max(0, std::min(static_cast<int>(rect.top), GetSystemMetrics(SM_CYSCREEN) - height));
    return RECT { x, y, x + width, y + height };
}

HFONT DialogBuilder::MakeFont(const DialogTemplate& dialog)
{
    if (!(dialog.style & DS_SETFONT) || !dialog.pointSize)
        return HFONT();
    int height = -((*dialog.pointSize * kPixelsPerInch + 36) / 72);
    // The dialog fonts of the original were bold.
    return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, dialog.face.c_str());
}

bool DialogBuilder::CreateControls(HWND hwnd, const DialogTemplate& dialog, const DialogRequest& request, HFONT font)
{
    DialogState state(hwnd);
    for (const DialogItemTemplate& item : dialog.items) {
        Pixels p = Convert(item.x, item.y, item.cx, item.cy, request.pixels);
        LPCSTR text = item.textOrdinal ? MAKEINTRESOURCE(*item.textOrdinal) : item.text.c_str();
        void* data = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
        HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.className.c_str(), text, item.style | WS_CHILD, p.x, p.y,
            p.cx, p.cy, hwnd, HMENU(item.id), request.instance, data);
        if (!control || !IsWindow(hwnd))
            return false;
        bool isButton = strcasecmp(item.className.c_str(), "BUTTON") == 0;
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
    RECT rect = Placement(dialog, request, exStyle);
    LPCSTR className = dialog.className.empty() ? kDialogClassName : dialog.className.c_str();
    HWND hwnd = CreateWindowEx(exStyle, className, dialog.caption.c_str(), dialog.style & ~WS_VISIBLE, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, request.owner, HMENU(),
        request.instance, reinterpret_cast<void*>(request.initParam));
    if (!hwnd)
        return HWND();
    SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(request.proc));
    DialogState state(hwnd);
    if (request.messageBox)
        state.MarkMessageBox();
    HFONT font = MakeFont(dialog);
    if (font) {
        SendMessage(hwnd, WM_SETFONT, font.value, FALSE);
        if (IsWindow(hwnd))
            state.SetFont(font, true);
        else
            DeleteObject(font);
    }
    if (!IsWindow(hwnd) || !CreateControls(hwnd, dialog, request, font)) {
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
