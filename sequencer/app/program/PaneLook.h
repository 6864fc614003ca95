#pragma once
// The look both panes share: the dialog face behind them and their labels on the button face, with
// one solid button-face brush for the program that the main window renews when the colours change.

#include "rack/WindowObject.h"

#include "platform/Types.h"

BOOL PaintPaneFace(HWND pane, HDC dc);
// WM_CTLCOLOR of a pane: statics on the button face, others left to the system (0).
HBRUSH PaneControlColour(HDC dc, WORD kind);
// A pane of the main window: the face behind it and its labels' colours, answered for both panes.
class PaneDialog : public ObjectDialog {
public:
    BOOL OnEraseBkgnd(HWND hwnd, HDC dc) override;

protected:
    // True when the message was the face's (WM_ERASEBKGND, WM_CTLCOLOR), with its answer.
    bool FaceMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, BOOL& answer);
};

// Deletes the shared brush; the next use makes it again from COLOR_BTNFACE.
void ForgetButtonFaceBrush();
