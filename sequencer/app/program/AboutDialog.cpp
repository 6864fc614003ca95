/*
 * Runs one dialog template in two ways: as a modal box that ends on OK, and as a modeless splash
 * that ends on OK or on its timer. m_splash, set before the window is made, selects the ending. A
 * splash does not destroy itself: it hides and posts IDM_ABOUT to the main window, whose handler
 * destroys the dialog and releases this object. The picture is shared through g_picture from
 * WM_INITDIALOG to WM_DESTROY.
 */
#include "AboutDialog.h"

#include "SequencerApp.h"

#include "sequencer/app/DialogKit.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/core/SequencerClient.h"

#include "rack/DialogPlacement.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

namespace {

constexpr UINT kAboutBitmap = 4622;
constexpr UINT kSplashTimer = 4;
constexpr UINT kSplashMs = 2500;
constexpr COLORREF kTextGreen = RGB(0, 255, 0);
constexpr int kTextIds[] = { 780, 781, 782 };
constexpr char kTemplateName[] = "ABOUT";

// Loaded at the first WM_INITDIALOG, deleted with the box.
HBITMAP g_picture;

} // namespace

void AboutDialog::RunModal(HWND owner)
{
    m_splash = 0;
    ParkDialogObject(this);
    m_result = RunSequencerDialog(ProgramInstance(), kTemplateName, owner, Objects().slotProc);
}

HWND AboutDialog::ShowSplash(HWND owner)
{
    m_splash = 1;
    ParkDialogObject(this);
    const HWND splash = CreateSequencerDialog(ProgramInstance(), kTemplateName, owner, Objects().slotProc);
    // With no callback given, the timer arrives as WM_TIMER in DlgProc, which ends the splash just
    // as OK does.
    if (splash)
        SetTimer(splash, kSplashTimer, kSplashMs, nullptr);
    return splash;
}

BOOL AboutDialog::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_PAINT:
        Paint(dialog);
        return TRUE;
    case WM_CTLCOLOR: {
        // The default handling sets its own colours in the device context, so it has to run before
        // the two calls that override them.
        DefWindowProc(dialog, msg, wParam, lParam);
        const HDC dc(static_cast<WORD>(wParam));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kTextGreen);
        // For WM_CTLCOLOR a dialog procedure hands back the brush handle itself in place of TRUE.
        return HBRUSH(GetStockObject(BLACK_BRUSH)).value;
    }
    case WM_COMMAND:
        if (wParam != IDOK)
            return FALSE;
        if (m_splash)
            EndSplash(dialog);
        else
            EndModalDialog(dialog, 1);
        return TRUE;
    case WM_TIMER:
        EndSplash(dialog);
        return TRUE;
    case WM_DESTROY:
        if (g_picture)
            DeleteObject(g_picture);
        // Cleared so that the next box loads the picture again, since OnInitDialog skips loading
        // while the handle is set.
        g_picture = HBITMAP();
        SetModelessDialog(HWND());
        return FALSE;
    default:
        return FALSE;
    }
}

void AboutDialog::OnInitDialog(HWND dialog)
{
    if (!g_picture)
        g_picture = LoadBitmap(ProgramInstance(), MAKEINTRESOURCE(kAboutBitmap));
    for (int id : kTextIds)
        SendDlgItemMessage(dialog, id, WM_SETFONT, Objects().font.value, TRUE);
    // A missing picture leaves the box at its template size.
    if (g_picture) {
        BITMAP size;
        GetObject(g_picture, sizeof size, &size);
        SetWindowPos(dialog, HWND(), 0, 0, size.bmWidth, size.bmHeight, SWP_NOZORDER | SWP_NOMOVE);
    }
    // Centring follows the resize; done earlier it would use the template's size.
    CentreDialogOnScreen(dialog);
    SetModelessDialog(dialog);
}

void AboutDialog::Paint(HWND dialog)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(dialog, &paint);
    if (g_picture) {
        BITMAP size;
        GetObject(g_picture, sizeof size, &size);
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP old = SelectObject(memory, g_picture);
        BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
        // The picture has to leave the memory context before WM_DESTROY deletes it: a bitmap still
        // selected in a context cannot be deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(dialog, &paint);
}

void AboutDialog::EndSplash(HWND dialog)
{
    ShowWindow(dialog, SW_HIDE);
    // Posted, not sent: the command's handler destroys this dialog and this object, which must
    // wait until DlgProc has returned.
    PostMessage(MainWindow(), WM_COMMAND, IDM_ABOUT, MAKELPARAM(dialog.value, 0));
}
