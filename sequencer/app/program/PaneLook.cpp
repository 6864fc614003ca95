/*
 * Answers the two messages that give a pane its look, the background erase and the label colours.
 * FaceMessage picks them out for a pane's dialog procedure, and the brush behind the labels is
 * made at first use and kept until ForgetButtonFaceBrush drops it.
 */
#include "PaneLook.h"

#include "sequencer/core/MessageBoxWindow.h"

#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"

namespace {

HBRUSH g_buttonFace;

} // namespace

BOOL PaintPaneFace(HWND pane, HDC dc)
{
    return PaintDialogFace(pane, dc);
}

HBRUSH PaneControlColour(HDC dc, WORD kind)
{
    if (kind != CTLCOLOR_STATIC)
        return HBRUSH();
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (!g_buttonFace)
        g_buttonFace = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return g_buttonFace;
}

BOOL PaneDialog::OnEraseBkgnd(HWND hwnd, HDC dc)
{
    return PaintPaneFace(hwnd, dc);
}

bool PaneDialog::FaceMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, BOOL& answer)
{
    if (msg == WM_ERASEBKGND) {
        answer = OnEraseBkgnd(dialog, HDC(static_cast<WORD>(wParam)));
        return true;
    }
    if (msg == WM_CTLCOLOR) {
        answer = static_cast<BOOL>(PaneControlColour(HDC(static_cast<WORD>(wParam)), HIWORD(lParam)).value);
        return true;
    }
    return false;
}

void ForgetButtonFaceBrush()
{
    if (g_buttonFace)
        DeleteObject(g_buttonFace);
    // Clearing the handle makes the next label create a new brush instead of returning the deleted
    // one.
    g_buttonFace = HBRUSH();
}
