/*
 * Shows a thin checkerboard bar and lets the user drag it along one axis inside a rectangle. The
 * constructor creates the bar, confines the cursor, captures the mouse and runs its own message
 * loop until the drag is over. During that loop WndProc moves the bar with the mouse and, on
 * button release, writes the result to the caller's coordinate. End undoes the confinement, the
 * capture, the window and the bar's share of the common brush.
 */
#include "sequencer/app/DragBar.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "rack/BitmapHelpers.h"
#include "rack/ProgramInstance.h"

namespace {

constexpr int kClassNameSize = 32;

// Every bar paints with one checkerboard brush, kept while any bar uses it.
HBRUSH g_checkerboard;
int g_checkerboardUsers = 0;

// Takes a share in the brush, making it on first use. A failed creation is not counted, so only a
// caller that got a brush may call DropCheckerboard.
HBRUSH UseCheckerboard()
{
    if (!g_checkerboard)
        g_checkerboard = CreateMonochromePatternBrush({ 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 });
    if (g_checkerboard)
        ++g_checkerboardUsers;
    return g_checkerboard;
}

void DropCheckerboard()
{
    if (--g_checkerboardUsers == 0) {
        DeleteObject(g_checkerboard);
        g_checkerboard = HBRUSH();
    }
}

} // namespace

// Returns when the drag has ended, so the caller can read the coordinate right after construction.
// The coordinate is held by reference, and the confinement is in client coordinates of the window.
// A thickness of 0 takes the system's sizing frame width or height.
DragBar::DragBar(HWND window, int& coordinate, const RECT& confinement, bool vertical, int thickness)
    : m_coordinate(coordinate)
    , m_vertical(vertical)
{
    const HINSTANCE instance = ProgramInstance();
    char className[kClassNameSize] = {};
    if (!LoadString(instance, IDS_DRAG_CLASS, className, sizeof className))
        return;
    const int width = vertical ? (thickness ? thickness : GetSystemMetrics(SM_CXFRAME))
                               : confinement.right - confinement.left;
    const int height = vertical ? confinement.bottom - confinement.top
                                : (thickness ? thickness : GetSystemMetrics(SM_CYFRAME));
    const int x = vertical ? coordinate : confinement.left;
    const int y = vertical ? confinement.top : coordinate;
    RegisterObjectClass(className, CS_CLASSDC, HICON(), HCURSOR(), HBRUSH(), nullptr, 0, 0);
    const HWND bar = Create(className, "", WS_CHILD, x, y, width, height, window, HMENU(), nullptr);
    if (bar) {
        ShowWindow(bar, SW_SHOWNOACTIVATE);
        UpdateWindow(bar);
        POINT corners[2] = { { confinement.left, confinement.top }, { confinement.right, confinement.bottom } };
        // ClipCursor works in screen coordinates, unlike the confinement passed in.
        MapWindowPoints(window, HWND(), corners, 2);
        const RECT onScreen { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
        ClipCursor(&onScreen);
        SetCapture(bar);
        m_dragging = true;
        MSG msg;
        while (m_dragging) {
            // A bar that lost the mouse to another window, or went with its parent, would never
            // see its button come up.
            if (!IsWindow(bar) || GetCapture() != bar) {
                End();
                break;
            }
            // Polling instead of waiting lets the test for a lost capture run again even when no
            // message arrives.
            if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
                continue;
            if (msg.message == WM_QUIT) {
                End();
                // The quit message was taken off the queue here, so it is posted again for the
                // outer message loop to end on.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Comes last because a class cannot be unregistered while a window of it exists.
    UnregisterClass(className, instance);
}

DragBar::~DragBar()
{
    if (Window() && IsWindow(Window()))
        End();
}

LRESULT DragBar::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (m_dragging)
            Follow(hwnd, InParent(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            const POINT end = InParent(hwnd, lParam);
            // Only a button release changes the coordinate; a drag that ends by lost capture or
            // quit leaves the old value. A vertical bar released at parent x 150 stores 150,
            // whatever y is.
            m_coordinate = m_vertical ? end.x : end.y;
            End();
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void DragBar::Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    // Painting can happen many times, but the bar takes its share in the brush once; End gives it
    // back once.
    if (!m_usesBrush)
        m_usesBrush = UseCheckerboard() != HBRUSH();
    if (m_usesBrush) {
        RECT client;
        GetClientRect(hwnd, &client);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        FillRect(dc, &client, g_checkerboard);
    }
    EndPaint(hwnd, &paint);
}

POINT DragBar::InParent(HWND hwnd, LPARAM lParam) const
{
    // The signed cast matters because a captured mouse can lie left of or above the bar, which
    // gives negative coordinates.
    POINT point { static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)) };
    MapWindowPoints(hwnd, GetParent(hwnd), &point, 1);
    return point;
}

void DragBar::Follow(HWND hwnd, POINT inParent)
{
    RECT bar;
    GetWindowRect(hwnd, &bar);
    POINT corner { bar.left, bar.top };
    ScreenToClient(GetParent(hwnd), &corner);
    if (m_vertical)
        corner.x = inParent.x;
    else
        corner.y = inParent.y;
    SetWindowPos(hwnd, HWND(), corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(hwnd);
}

void DragBar::End()
{
    // Cleared first, so the constructor's loop stops and mouse messages arriving during the
    // teardown are ignored.
    m_dragging = false;
    ClipCursor(nullptr);
    const HWND bar = Window();
    // Capture that has already gone to another window is left with it.
    if (bar && GetCapture() == bar)
        ReleaseCapture();
    if (bar && IsWindow(bar))
        DestroyWindow(bar);
    if (m_usesBrush) {
        m_usesBrush = false;
        DropCheckerboard();
    }
}
