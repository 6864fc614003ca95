#pragma once
// The window side of the sequencer's message boxes: a hook that finds the box as it is created and
// subclasses it, so that the box paints the sequencer's face and, when offered, carries the switch
// "Don't display this message in the future." whose state is kept as the message's suppression key.

#include "sequencer/core/MessageBoxes.h"

#include "platform/Hooks.h"

// Exported by ordinal (4 and 3); called by the system.
LRESULT MsgBoxHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT MsgBoxSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The face of the sequencer's panes, dialogs and boxes on WM_ERASEBKGND: the button face, a raised
// edge (two for a window that is no child), and a sunken edge around each framed child. Returns 1.
BOOL PaintDialogFace(HWND hwnd, HDC dc);

// The hook of the program's task for the time of a box and of the boxes shown over it.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(MessageBoxState& state);
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

private:
    MessageBoxState& m_state;
    bool m_installed = false; // false for a box shown over another, whose hook it uses
};

// The child id of the "Don't display" switch.
inline constexpr int IDC_DONT_DISPLAY = 101;
