/*
 * Centres a dialog on the primary screen by its outer size, without resizing, restacking or
 * activating it.
 */
#include "rack/DialogPlacement.h"

#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

void CentreDialogOnScreen(HWND dialog)
{
    RECT rect;
    GetWindowRect(dialog, &rect);
    POINT corner { (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2 };
    // A child window is placed in its parent's client coordinates, not the screen's.
    if ((GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) && GetParent(dialog))
        ScreenToClient(GetParent(dialog), &corner);
    SetWindowPos(dialog, HWND(), corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
