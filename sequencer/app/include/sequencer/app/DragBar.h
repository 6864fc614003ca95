#pragma once
// A line the user drags with the mouse along one axis inside a rectangle of a window: the
// constructor runs the whole drag, with the cursor kept in the rectangle and the mouse captured,
// and writes where the bar was let go. When the bar cannot be made the coordinate stays as it was.
//
// Task code only: it runs its own message loop.

#include "rack/WindowObject.h"

inline constexpr UINT IDS_DRAG_CLASS = 11306;

class DragBar : public ObjectWindow {
public:
    // `coordinate`: the bar's x (vertical bar) or y in the window's client coordinates, where it
    // starts and, after the drag, where it ended. `confinement` in the same coordinates. A thickness
    // of 0 takes the width of a sizing frame.
    DragBar(HWND window, int& coordinate, const RECT& confinement, bool vertical, int thickness);
    ~DragBar() override;

    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HWND hwnd);
    // The point of a mouse message in the parent's client coordinates.
    POINT InParent(HWND hwnd, LPARAM lParam) const;
    void Follow(HWND hwnd, POINT inParent);
    // Frees the cursor, lets the mouse go and destroys the bar.
    void End();

    int& m_coordinate;
    bool m_vertical;
    bool m_dragging = false;
    bool m_usesBrush = false;
};
