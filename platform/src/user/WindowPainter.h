#pragma once
// Update regions and what follows from them: which window gets WM_PAINT next, what is visible of
// a window, the DCs that draw on it, and the desktop behind every window.

#include "gdi/Region.h"
#include "platform/Painting.h"

#include <functional>

namespace platform {

class Task;
class WindowManager;
struct Window;

class WindowPainter {
public:
    explicit WindowPainter(WindowManager& windows) : m_windows(windows) { }

    // What can be seen of the window's client area (or the whole window), in screen coordinates:
    // inside every ancestor's client area, less the siblings above it where they clip, and less its
    // children with WS_CLIPCHILDREN.
    [[nodiscard]] gdi::Region VisibleRegion(const Window& w, bool wholeWindow) const;
    // Shown, and not inside a minimised window.
    [[nodiscard]] bool Drawable(const Window& w) const;

    // `clientArea` in client coordinates, null for the whole client area. Hidden windows collect
    // nothing: showing a window repaints it whole.
    void Invalidate(HWND hwnd, const gdi::Region* clientArea, bool erase);
    void Validate(HWND hwnd, const gdi::Region* clientArea);
    // The frame and client area of the window and of all its descendants.
    void InvalidateWhole(HWND hwnd);
    // A part of the screen shows what lies beneath again: every window there repaints its share,
    // and the desktop is drawn at once where no window is.
    void ExposeScreen(const gdi::Region& screenArea);

    // The next window of the task to paint (parents first, siblings from the top, transparent
    // ones last). A window whose frame alone waits gets WM_NCPAINT here and now.
    bool TakePaint(Task& task, HWND filter, MSG* msg);
    [[nodiscard]] bool HasPaint(const Task& task) const;

    // Sends WM_ERASEBKGND (WM_ICONERASEBKGND for an icon) when the update region asks for it, with a
    // DC that draws only there; the answer, or 0 when nothing was asked.
    LRESULT EraseIfNeeded(HWND hwnd);
    HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
    void EndPaint(const PAINTSTRUCT* paint);
    void UpdateNow(HWND hwnd);
    // Sends WM_NCPAINT when the frame waits for it.
    void PaintFrameIfNeeded(HWND hwnd);

    [[nodiscard]] HDC GetDC(HWND hwnd, bool wholeWindow);
    // Where the title of a shown top-level icon lies on the desktop, below it; empty for any other
    // window.
    [[nodiscard]] gdi::Region IconTitleArea(const Window& w) const;
    // How much of the screen below a top-level icon its title may need.
    [[nodiscard]] int IconTitleRoom() const;
    bool ReleaseDC(HDC dc);

    bool Scroll(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);

private:
    using ChildFilter = std::function<bool(const Window&)>;

    void AddToUpdate(Window& w, const gdi::Region& clientArea, bool erase);
    // Passes an area of the parent's client area on to the children there that `pick` accepts.
    void InvalidateChildren(Window& parent, const gdi::Region& parentArea, bool erase, const ChildFilter& pick);
    // Passes an area of the window's client area on to the transparent siblings above it.
    void InvalidateTransparentAbove(const Window& w, const gdi::Region& clientArea, bool erase);
    void ExposeWindow(Window& w, const gdi::Region& screenArea);
    void PaintDesktop(const gdi::Region& screenArea);
    [[nodiscard]] RECT IconTitleRect(const Window& w) const;
    void PaintOrder(const Window& parent, std::vector<HWND>& out) const;
    [[nodiscard]] bool NeedsPaint(const Window& w) const;
    [[nodiscard]] UINT PaintMessageFor(const Window& w) const;
    // A DC on the client area that draws only on `clientArea` (client coordinates).
    [[nodiscard]] HDC ClippedDC(const Window& w, const gdi::Region& clientArea) const;
    // A child painting `screenArea` ahead of its parents takes it out of their update regions, up
    // to the first parent that clips its children, so their later erase does not wipe it.
    void ValidateParents(const Window& child, gdi::Region screenArea);
    void MoveScreenPixels(const gdi::Region& destination, int dx, int dy);

    WindowManager& m_windows;
};

} // namespace platform
