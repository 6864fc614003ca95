/*
 * Builds dialogs from parsed templates on a private copy of the system dialog class, so that
 * creation and control layout happen here while other messages go to the system procedure.
 * RegisterQorDlgClass must have succeeded first; it stores the system procedure in extra class
 * bytes, where QorDlgWndProc finds it. CreateQorDialog loads a template and hands it to
 * CreateQorDialogIndirect, which parks the dialog procedure in a global, places the window and
 * creates it. During that one CreateWindow call, WM_NCCREATE binds the procedure and WM_CREATE
 * makes the controls and sends WM_INITDIALOG.
 */
#include "rack/QorDialog.h"

#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "rack/DialogPlacement.h"
#include "rack/DialogResource.h"

namespace {

// The last 8 class bytes of "QorDlg", counted from the end: the system procedure, then the system
// class's extra class bytes and extra window bytes.
constexpr int kKeptBytes = 8;
// Offsets count back from the end because the system class may have extra bytes of its own in
// front. If it has none, the total is 8 and the procedure lies at offset 4, the class byte count
// at 2 and the window byte count at 0.
constexpr int kKeptProcFromEnd = 4;
constexpr int kKeptClassBytesFromEnd = 6;
constexpr int kKeptWindowBytesFromEnd = 8;

// One set per program.
DLGPROC g_pendingProc = nullptr;
// True while RegisterQorDlgClass has its carrier window open, since the kept bytes hold no
// procedure to call when that window is created.
bool g_registering = false;

WNDPROC SystemDialogProc(HWND hwnd)
{
    int classBytes = GetClassWord(hwnd, GCW_CBCLSEXTRA);
    return reinterpret_cast<WNDPROC>(GetClassLong(hwnd, classBytes - kKeptProcFromEnd));
}

} // namespace

// Removes the commands that the style gives the window no use for. GetSystemMenu with FALSE yields
// the window's own copy of the menu, so other windows keep their entries.
void TrimDialogSystemMenu(HWND hwnd, DWORD style)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!(style & WS_SYSMENU) || !menu)
        return;
    if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    if (!(style & WS_MINIMIZEBOX))
        DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    if (!(style & WS_MAXIMIZEBOX))
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    if (!(style & WS_THICKFRAME))
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_TASKLIST, MF_BYCOMMAND);
    // Separators carry id 0 and one call removes one match, so two calls take out two separators.
    DeleteMenu(menu, 0, MF_BYCOMMAND);
    DeleteMenu(menu, 0, MF_BYCOMMAND);
}

HWND FirstTabStop(HWND dialog, HWND first)
{
    // Backwards from the first control, then forwards: the first enabled, visible tab stop at or
    // after it.
    HWND focus = GetNextDlgTabItem(dialog, GetNextDlgTabItem(dialog, first, TRUE), FALSE);
    return focus ? focus : first;
}

namespace {

// Runs inside CreateWindow. The message is not passed on, so the caption is set here, and the
// result 1 lets creation continue. The dialog procedure has to be stored now because OnCreate
// sends WM_INITDIALOG later in the same call.
LRESULT OnNcCreate(HWND hwnd, const CREATESTRUCT* create)
{
    TrimDialogSystemMenu(hwnd, static_cast<DWORD>(create->style));
    auto* view = static_cast<const DialogTemplateView*>(create->lpCreateParams);
    if (view && *view->caption)
        SetWindowText(hwnd, view->caption);
    SetWindowLong(hwnd, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(g_pendingProc));
    return 1;
}

// A result of -1 makes CreateWindow fail and destroys the half-built dialog. A template without
// controls succeeds, but its procedure gets no WM_INITDIALOG from here.
LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* create)
{
    HWND first = CreateDialogControls(hwnd, create);
    if (!first)
        return -1;
    if (first == kNoDialogControls)
        return 0;
    HWND focus = FirstTabStop(hwnd, first);
    // By the dialog convention a nonzero answer asks for the default focus; zero means that the
    // procedure has chosen the focus itself.
    if (SendMessage(hwnd, WM_INITDIALOG, focus.value, 0))
        SetFocus(focus);
    return 0;
}

} // namespace

BOOL RegisterQorDlgClass(HINSTANCE instance)
{
    WNDCLASS system;
    if (!GetClassInfo(HINSTANCE(), kDialogClassName, &system))
        return FALSE;
    WNDCLASS wc = system;
    // The copy is the program's own: a global one would refuse the next program of the suite.
    wc.style &= ~CS_GLOBALCLASS;
    wc.lpfnWndProc = QorDlgWndProc;
    wc.hInstance = instance;
    wc.cbClsExtra = system.cbClsExtra + kKeptBytes;
    wc.lpszClassName = kQorDialogClassName;
    if (!RegisterClass(&wc))
        return FALSE;
    g_registering = true;
    // Class bytes are written through a window of the class, so an invisible one of zero size is
    // made for that purpose and then destroyed.
    HWND carrier = CreateWindow(kQorDialogClassName, "", 0, 0, 0, 0, 0, HWND(), HMENU(), instance, nullptr);
    if (!carrier) {
        UnregisterClass(kQorDialogClassName, instance);
        g_registering = false;
        return FALSE;
    }
    int total = wc.cbClsExtra;
    SetClassLong(carrier, total - kKeptProcFromEnd, reinterpret_cast<LONG_PTR>(system.lpfnWndProc));
    SetClassWord(carrier, total - kKeptClassBytesFromEnd, static_cast<WORD>(system.cbClsExtra));
    SetClassWord(carrier, total - kKeptWindowBytesFromEnd, static_cast<WORD>(system.cbWndExtra));
    DestroyWindow(carrier);
    g_registering = false;
    return TRUE;
}

LRESULT QorDlgWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (g_registering)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        return OnNcCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_CREATE:
        return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    default:
        return CallWindowProc(SystemDialogProc(hwnd), hwnd, msg, wParam, lParam);
    }
}

// Returns the first control made, kNoDialogControls for a template without items, or null as soon
// as one control fails. Controls made before a failure stay children of the dialog and go when
// OnCreate's -1 destroys it.
HWND CreateDialogControls(HWND dialog, const CREATESTRUCT* create)
{
    auto* view = static_cast<const DialogTemplateView*>(create->lpCreateParams);
    if (!view || view->items.empty())
        return kNoDialogControls;
    HWND first;
    for (const DialogItemView& item : view->items) {
        HWND control = CreateWindow(item.className, item.text, item.style, item.x, item.y, item.cx, item.cy, dialog,
            HMENU(item.id), create->hInstance, const_cast<CREATESTRUCT*>(create));
        if (!control)
            return HWND();
        if (!first)
            first = control;
    }
    return first;
}

void AdjustDialogSize(DWORD style, int& width, int& height)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both are compared; a plain test would
    // also match a mere border. With a border of 1 and a caption of 20, a 200 by 100 client area
    // becomes 202 by 121.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        width += 2 * GetSystemMetrics(SM_CXBORDER);
        height += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
    } else if (style & WS_BORDER) {
        width += 2 * GetSystemMetrics(SM_CXBORDER);
        height += 2 * GetSystemMetrics(SM_CYBORDER);
    } else if (style & (WS_DLGFRAME | DS_MODALFRAME | DS_SYSMODAL)) {
        width += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        height += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    }
    if (style & WS_THICKFRAME) {
        width += 2 * GetSystemMetrics(SM_CXFRAME);
        height += 2 * GetSystemMetrics(SM_CYFRAME);
    }
}

HWND CreateQorDialogIndirect(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc)
{
    std::optional<DialogTemplateView> view = DialogTemplateView::Parse(dialogTemplate);
    if (!view)
        return HWND();
    // Set before CreateWindow, since OnNcCreate reads it during that call. The view is passed by
    // address and is a local, so window code may use it only until this function returns.
    g_pendingProc = proc;
    const DialogFrame frame = PlaceTemplateDialog(*view, owner, false);
    HWND dialog = CreateWindow(kQorDialogClassName, view->caption, view->style, frame.x, frame.y, frame.width,
        frame.height, owner, HMENU(), instance, &*view);
    if (dialog)
        UpdateWindow(dialog);
    return dialog;
}

DialogFrame PlaceTemplateDialog(const DialogTemplateView& view, HWND owner, bool inOwnerClient)
{
    int width = view.cx;
    int height = view.cy;
    // A default in either direction leaves both sizes as they are, because added borders would
    // change the marker value.
    if (width != kTemplateDefault && height != kTemplateDefault)
        AdjustDialogSize(view.style, width, height);
    // Stays at 0, 0 when there is no owner or the caller asks for a position in the owner's client
    // area.
    RECT ownerRect {};
    if (owner && !inOwnerClient)
        GetWindowRect(owner, &ownerRect);
    return DialogFrame { PlaceDialogOnAxis(ownerRect.left, view.x, width, GetSystemMetrics(SM_CXSCREEN)),
        PlaceDialogOnAxis(ownerRect.top, view.y, height, GetSystemMetrics(SM_CYSCREEN)), width, height };
}

HWND CreateQorDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    DialogResource resource(instance, templateName);
    if (resource.Bytes().empty())
        return HWND();
    return CreateQorDialogIndirect(instance, resource.Bytes(), owner, proc);
}

void LayoutDialogItems(HWND dialog, const DialogTemplateView& view)
{
    for (const DialogItemView& item : view.items)
        if (HWND control = GetDlgItem(dialog, item.id))
            MoveWindow(control, item.x, item.y, item.cx, item.cy, FALSE);
}

// Does nothing unless the dialog exists and the structure names a template that parses. The
// position is taken from the template as it stands, without the owner offset of
// PlaceTemplateDialog.
void RelayoutDialog(HWND dialog, const OPENFILENAME* ofn)
{
    if (!IsWindow(dialog) || !ofn || !ofn->lpTemplateName || !ofn->hInstance)
        return;
    DialogResource resource(ofn->hInstance, ofn->lpTemplateName);
    std::optional<DialogTemplateView> view = DialogTemplateView::Parse(resource.Bytes());
    if (!view)
        return;
    int width = view->cx;
    int height = view->cy;
    AdjustDialogSize(view->style, width, height);
    MoveWindow(dialog, view->x, view->y, width, height, FALSE);
    LayoutDialogItems(dialog, *view);
}
