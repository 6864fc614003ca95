/*
 * Records what windows still have to repaint and turns it into paint messages. Damage is kept per
 * window as an update region in client coordinates, plus one flag for the frame and one for the
 * background. Invalidating, exposing and scrolling add to it; TakePaint reports a window with
 * damage, and BeginPaint takes the region over and returns a device context clipped to it.
 * Visibility is worked out in screen coordinates, so regions are shifted by the client origin on
 * the way in and out. The desktop has no update region and is painted at once.
 */
#include "user/WindowPainter.h"

#include "gdi/DisplayDC.h"
#include "kernel/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Text.h"
#include "user/WindowManager.h"

#include <algorithm>

namespace platform {

namespace {

// The client area in the window's own coordinates, with its top left corner at 0, 0.
RECT ClientBox(const Window& w)
{
    return RECT { 0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top };
}

gdi::Region Offset(gdi::Region r, int dx, int dy)
{
    r.Offset(dx, dy);
    return r;
}

// Icon titles wrap at word breaks, a word too long for a line breaking where it overflows.
constexpr UINT kTitleFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// The small sans-serif face icon titles are set in.
HFONT TitleFont()
{
    return HFONT(GetStockObject(ANSI_VAR_FONT));
}

// The height of a title wrapped to `width`.
int WrappedHeight(const std::string& text, int width)
{
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc)
        return 0;
    SelectObject(dc, TitleFont());
    RECT box { 0, 0, width, 0 };
    DrawText(dc, text.c_str(), -1, &box, kTitleFormat | DT_CALCRECT);
    DeleteDC(dc);
    return box.bottom;
}

} // namespace

// The minimised test starts at the parent, so a minimised window is itself drawable while the
// windows inside it are not.
bool WindowPainter::Drawable(const Window& w) const
{
    if (!m_windows.IsShown(w))
        return false;
    // An icon shows its picture alone: the windows inside it stay out of sight.
    for (const Window* x = &w; !m_windows.IsTopLevel(*x);) {
        if ((x = m_windows.ParentOf(*x)) == nullptr)
            break;
        if (x->Minimized())
            return false;
    }
    return true;
}

// Starts from the window's rectangle and takes away what hides it, in screen coordinates. A window
// at 0, 0, 100, 100 with a sibling in front at 50, 0, 150, 100 keeps 0, 0, 50, 100.
gdi::Region WindowPainter::VisibleRegion(const Window& w, bool wholeWindow) const
{
    if (!Drawable(w))
        return {};
    gdi::Region visible(wholeWindow ? m_windows.ScreenRect(w) : m_windows.ScreenClient(w));
    visible.Intersect(m_windows.ScreenBounds());
    // The walk goes up through the ancestors because a sibling in front of a parent also covers
    // the parent's children.
    for (const Window* x = &w; x && x->handle != m_windows.DesktopHandle(); x = m_windows.ParentOf(*x)) {
        const Window* parent = m_windows.ParentOf(*x);
        if (!parent)
            break;
        // An ancestor limits what is inside it to its client area, not to its whole rectangle.
        if (x != &w)
            visible.Intersect(m_windows.ScreenClient(*x));
        // Top-level windows always clip each other; children only with WS_CLIPSIBLINGS.
        if (!m_windows.IsTopLevel(*x) && !(x->style & WS_CLIPSIBLINGS))
            continue;
        // Siblings are listed front to back, so stopping at the window itself leaves those in
        // front of it.
        for (HWND sibling : parent->children) {
            if (sibling == x->handle)
                break;
            if (const Window* s = m_windows.Find(sibling); s && s->Visible())
                visible.Subtract(m_windows.ScreenRect(*s));
        }
    }
    // A minimised window does not show its children, so they take nothing away from its picture.
    if ((w.style & WS_CLIPCHILDREN) && !w.Minimized())
        for (HWND child : w.children)
            if (const Window* c = m_windows.Find(child); c && c->Visible())
                visible.Subtract(m_windows.ScreenRect(*c));
    return visible;
}

// The erase flag sticks: a later call without erase does not cancel an earlier request. An empty
// area changes nothing, not even that flag.
void WindowPainter::AddToUpdate(Window& w, const gdi::Region& clientArea, bool erase)
{
    if (clientArea.IsEmpty())
        return;
    w.update.Union(clientArea);
    w.eraseNeeded = w.eraseNeeded || erase;
    if (w.task)
        m_windows.GetDesktop().Wake(*w.task);
}

// The area is in the parent's client coordinates, the same ones the children's rectangles use. For
// a child with its client at 10, 10, 60, 60 and an area of 0, 0, 20, 20, the shared part is 10,
// 10, 20, 20, which becomes 0, 0, 10, 10 in the child.
void WindowPainter::InvalidateChildren(Window& parent, const gdi::Region& parentArea, bool erase, const ChildFilter& pick)
{
    for (HWND child : std::vector<HWND>(parent.children)) {
        Window* c = m_windows.Find(child);
        if (!c || !c->Visible() || !pick(*c))
            continue;
        gdi::Region part = parentArea;
        part.Intersect(c->rect);
        if (part.IsEmpty())
            continue;
        // Whatever falls on the child outside its client area is frame. The frame has a flag and
        // no region, so touching a corner repaints the whole frame.
        gdi::Region frame = part;
        frame.Subtract(c->client);
        if (!frame.IsEmpty() && !c->ncPaintNeeded) {
            c->ncPaintNeeded = true;
            if (c->task)
                m_windows.GetDesktop().Wake(*c->task);
        }
        part.Intersect(c->client);
        part.Offset(-c->client.left, -c->client.top);
        AddToUpdate(*c, part, erase);
        // The filter applies to the first level alone; below a chosen child, the visible windows
        // in the area are taken whatever their style.
        if (!(c->style & WS_CLIPCHILDREN))
            InvalidateChildren(*c, part, erase, [](const Window&) { return true; });
    }
}

// A null area means the whole client area. Nothing is recorded for a window that cannot be drawn;
// it has to be exposed when it appears.
void WindowPainter::Invalidate(HWND hwnd, const gdi::Region* clientArea, bool erase)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return;
    if (hwnd == m_windows.DesktopHandle()) {
        // The desktop's client coordinates are screen coordinates, so the area can be passed on
        // unchanged.
        ExposeScreen(clientArea ? *clientArea : gdi::Region(m_windows.ScreenBounds()));
        return;
    }
    if (!Drawable(*w))
        return;
    gdi::Region area = clientArea ? *clientArea : gdi::Region(ClientBox(*w));
    area.Intersect(ClientBox(*w));
    AddToUpdate(*w, area, erase);
    // Without WS_CLIPCHILDREN the window draws across its children, so they have to repaint as
    // well.
    if (!(w->style & WS_CLIPCHILDREN))
        InvalidateChildren(*w, area, erase, [](const Window&) { return true; });
    InvalidateTransparentAbove(*w, area, erase);
}

void WindowPainter::InvalidateTransparentAbove(const Window& w, const gdi::Region& clientArea, bool erase)
{
    // A transparent sibling above shows what is repainted here, so it repaints over it.
    Window* parent = m_windows.ParentOf(w);
    if (!parent || m_windows.IsTopLevel(w))
        return;
    std::vector<HWND>& siblings = parent->children;
    auto self = std::find(siblings.begin(), siblings.end(), w.handle);
    // The siblings before this window in the list are the ones in front of it.
    std::vector<HWND> above(siblings.begin(), self);
    // The area moves from this window's client coordinates to the parent's, which
    // InvalidateChildren expects.
    InvalidateChildren(*parent, Offset(clientArea, w.client.left, w.client.top), erase, [&](const Window& s) {
        return (s.exStyle & WS_EX_TRANSPARENT) && std::find(above.begin(), above.end(), s.handle) != above.end();
    });
}

// A null area clears the whole update region. The background flag goes once nothing is left to
// paint, while a pending frame stays pending.
void WindowPainter::Validate(HWND hwnd, const gdi::Region* clientArea)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return;
    if (clientArea)
        w->update.Subtract(*clientArea);
    else
        w->update.Clear();
    if (w->update.IsEmpty())
        w->eraseNeeded = false;
}

void WindowPainter::InvalidateWhole(HWND hwnd)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !Drawable(*w))
        return;
    w->ncPaintNeeded = true;
    AddToUpdate(*w, gdi::Region(ClientBox(*w)), true);
    // AddToUpdate returns early when the client area is empty, so the task is woken here for the
    // frame.
    if (w->task)
        m_windows.GetDesktop().Wake(*w->task);
    // Unlike Invalidate, this reaches the children whatever the window's WS_CLIPCHILDREN style.
    for (HWND child : std::vector<HWND>(w->children))
        InvalidateWhole(child);
}

// Splits a screen area between the frame, the client area and the children. The caller has already
// cut the area down to this window.
void WindowPainter::ExposeWindow(Window& w, const gdi::Region& screenArea)
{
    RECT client = m_windows.ScreenClient(w);
    gdi::Region frame = screenArea;
    frame.Subtract(client);
    if (!frame.IsEmpty()) {
        w.ncPaintNeeded = true;
        if (w.task)
            m_windows.GetDesktop().Wake(*w.task);
    }
    gdi::Region inside = screenArea;
    inside.Intersect(client);
    if (inside.IsEmpty())
        return;
    AddToUpdate(w, Offset(inside, -client.left, -client.top), true);
    if (w.Minimized())
        return;
    // The children get their share even if the window has WS_CLIPCHILDREN, since the pixels on the
    // screen are lost for them too.
    for (HWND child : std::vector<HWND>(w.children)) {
        Window* c = m_windows.Find(child);
        if (!c || !c->Visible())
            continue;
        gdi::Region part = inside;
        part.Intersect(m_windows.ScreenRect(*c));
        if (!part.IsEmpty())
            ExposeWindow(*c, part);
    }
}

// Goes through the top-level windows from front to back, and each takes its share out of what
// remains. If 0, 0, 100, 100 is exposed and the front window covers 0, 0, 60, 100, the windows
// behind it are left with 60, 0, 100, 100.
void WindowPainter::ExposeScreen(const gdi::Region& screenArea)
{
    gdi::Region remaining = screenArea;
    remaining.Intersect(m_windows.ScreenBounds());
    for (HWND top : m_windows.TopLevelWindows()) {
        if (remaining.IsEmpty())
            return;
        Window* t = m_windows.Find(top);
        if (!t || !t->Visible())
            continue;
        gdi::Region part = remaining;
        part.Intersect(t->rect);
        if (part.IsEmpty())
            continue;
        ExposeWindow(*t, part);
        remaining.Subtract(t->rect);
    }
    // What no window covers is desktop.
    PaintDesktop(remaining);
}

void WindowPainter::PaintDesktop(const gdi::Region& screenArea)
{
    if (screenArea.IsEmpty())
        return;
    HDC dc = gdi::CreateDisplayDC(POINT {}, screenArea);
    if (!dc)
        return;
    const SystemSettings& s = m_windows.Settings();
    HBRUSH background = CreateSolidBrush(s.Color(COLOR_BACKGROUND));
    // The bounds can be larger than the area itself; the clip region given to the device context
    // keeps the fill off the windows.
    RECT bounds = screenArea.Bounds();
    FillRect(dc, &bounds, background);
    DeleteObject(background);
    // The titles of minimised windows sit on the desktop below their icons.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.Color(COLOR_WINDOWTEXT));
    SelectObject(dc, TitleFont());
    // Titles are drawn without testing whether they touch the area, since the clip cuts off what
    // lies outside.
    for (HWND top : m_windows.TopLevelWindows()) {
        Window* t = m_windows.Find(top);
        if (!t || !t->Visible() || !t->Minimized() || t->text.empty())
            continue;
        RECT title = IconTitleRect(*t);
        DrawText(dc, t->text.c_str(), -1, &title, kTitleFormat);
    }
    gdi::ReleaseDisplayDC(dc);
}

int WindowPainter::IconTitleRoom() const
{
    // Room for three lines: "Program - Document" titles wrap to that in the icon spacing.
    return 2 + WrappedHeight("X\nX\nX", m_windows.Settings().Metric(SM_CXICONSPACING));
}

RECT WindowPainter::IconTitleRect(const Window& w) const
{
    const SystemSettings& s = m_windows.Settings();
    // As wide as the icon's spacing, so titles side by side never meet, centred below the icon and
    // moved in from an edge of the screen so that every line shows.
    const int width = s.Metric(SM_CXICONSPACING);
    const int height = WrappedHeight(w.text, width);
    const RECT screen = m_windows.ScreenBounds();
    const int centred = (w.rect.left + w.rect.right) / 2 - width / 2;
    // With a spacing of 75 and an icon from 0 to 32, the centred position is 16 - 37 = -21, which
    // is moved to 0. The outer max is applied last, so a title too wide for the screen keeps its
    // left edge visible.
    const int left = std::max<int>(screen.left, std::min<int>(centred, screen.right - width));
    // The same for the height: a title that would run off the bottom moves up, and may then cover
    // part of the icon.
    const int top = std::max<int>(screen.top, std::min<int>(w.rect.bottom + 2, screen.bottom - height));
    return RECT { left, top, left + width, top + height };
}

gdi::Region WindowPainter::IconTitleArea(const Window& w) const
{
    const bool shown = m_windows.IsTopLevel(w) && w.Minimized() && m_windows.IsShown(w);
    return shown ? gdi::Region(IconTitleRect(w)) : gdi::Region();
}

bool WindowPainter::NeedsPaint(const Window& w) const
{
    return (w.ncPaintNeeded || !w.update.IsEmpty()) && Drawable(w);
}

// A minimised window whose class has no icon gets a plain WM_PAINT and draws its own picture.
UINT WindowPainter::PaintMessageFor(const Window& w) const
{
    return w.Minimized() && w.cls->info.hIcon ? WM_PAINTICON : WM_PAINT;
}

// Lists a window before its descendants, and at each level the transparent windows after the
// others, so that what shows through them is painted first. Children T, A, B with T transparent
// come out as A, B, T, each followed by its own descendants.
void WindowPainter::PaintOrder(const Window& parent, std::vector<HWND>& out) const
{
    for (bool transparentPass : { false, true }) {
        for (HWND child : parent.children) {
            const Window* c = m_windows.Find(child);
            if (!c || !c->Visible() || ((c->exStyle & WS_EX_TRANSPARENT) != 0) != transparentPass)
                continue;
            out.push_back(c->handle);
            PaintOrder(*c, out);
        }
    }
}

// Reports the first window of the task with client damage. The update region is left as it is, so
// the same window is reported again until BeginPaint or Validate empties it. The filter matches
// that window alone, not its children.
bool WindowPainter::TakePaint(Task& task, HWND filter, MSG* msg)
{
    std::vector<HWND> order;
    PaintOrder(m_windows.DesktopWindow(), order);
    for (HWND hwnd : order) {
        Window* w = m_windows.Find(hwnd);
        if (!w || w->task != &task || (filter && hwnd != filter) || !NeedsPaint(*w))
            continue;
        if (w->update.IsEmpty()) {
            // A damaged frame needs no posted message: WM_NCPAINT is sent at once and the search
            // goes on. Its handler may destroy windows, which is why the order holds handles that
            // are looked up again.
            PaintFrameIfNeeded(hwnd);
            continue;
        }
        *msg = MSG();
        msg->hwnd = hwnd;
        msg->message = PaintMessageFor(*w);
        msg->time = m_windows.GetDesktop().Clock().Now32();
        msg->pt = m_windows.Input().CursorPos();
        return true;
    }
    return false;
}

// Tells whether something is waiting without painting it. A damaged frame counts too, although
// TakePaint may then handle it and find no message to return.
bool WindowPainter::HasPaint(const Task& task) const
{
    std::vector<HWND> order;
    PaintOrder(m_windows.DesktopWindow(), order);
    return std::any_of(order.begin(), order.end(), [&](HWND hwnd) {
        const Window* w = m_windows.Find(hwnd);
        return w && w->task == &task && NeedsPaint(*w);
    });
}

// Takes what this window is about to paint out of its ancestors' update regions, so that they do
// not paint over it later.
void WindowPainter::ValidateParents(const Window& child, gdi::Region screenArea)
{
    // What shows through a transparent window is still its parent's to paint.
    if (child.exStyle & WS_EX_TRANSPARENT)
        return;
    // The hidden parts of the window put nothing on the screen, so the ancestors keep those.
    screenArea.Intersect(VisibleRegion(child, true));
    for (const Window* x = &child; !screenArea.IsEmpty() && !m_windows.IsTopLevel(*x);) {
        Window* parent = m_windows.ParentOf(*x);
        // A parent with WS_CLIPCHILDREN leaves its children's places out when it paints, so
        // nothing has to be removed from it.
        if (!parent || (parent->style & WS_CLIPCHILDREN))
            return;
        if (!parent->update.IsEmpty()) {
            const POINT origin = m_windows.ClientOrigin(*parent);
            const gdi::Region area = Offset(screenArea, -origin.x, -origin.y);
            Validate(parent->handle, &area);
        }
        x = parent;
    }
}

void WindowPainter::PaintFrameIfNeeded(HWND hwnd)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !w->ncPaintNeeded)
        return;
    // Cleared before sending, so a frame damaged again during WM_NCPAINT keeps its new mark.
    w->ncPaintNeeded = false;
    gdi::Region frame(m_windows.ScreenRect(*w));
    frame.Subtract(m_windows.ScreenClient(*w));
    ValidateParents(*w, frame);
    // A wParam of 1 asks for the whole frame instead of a region.
    m_windows.Send(hwnd, WM_NCPAINT, 1, 0);
}

// The origin is the client corner, so drawing uses client coordinates, while the clip is the part
// of the given area that is visible now.
HDC WindowPainter::ClippedDC(const Window& w, const gdi::Region& clientArea) const
{
    POINT origin = m_windows.ClientOrigin(w);
    gdi::Region clip = VisibleRegion(w, false);
    clip.Intersect(Offset(clientArea, origin.x, origin.y));
    return gdi::CreateDisplayDC(origin, clip);
}

// Sends the erase message for the pending area and returns its result, or 0 if no erase was due or
// no device context could be made. The update region stays, so the window still gets its paint
// message.
LRESULT WindowPainter::EraseIfNeeded(HWND hwnd)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !w->eraseNeeded)
        return 0;
    w->eraseNeeded = false;
    HDC dc = ClippedDC(*w, w->update);
    UINT message = PaintMessageFor(*w) == WM_PAINTICON ? WM_ICONERASEBKGND : WM_ERASEBKGND;
    LRESULT erased = dc ? m_windows.Send(hwnd, message, dc.value, 0) : 0;
    gdi::ReleaseDisplayDC(dc);
    return erased;
}

// The frame goes first, because its message may change or destroy the window. After that the
// damage is taken over, neighbours that share the area are adjusted, and the background is erased
// through the same device context the caller will draw with.
HDC WindowPainter::BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !paint)
        return HDC();
    PaintFrameIfNeeded(hwnd);
    if ((w = m_windows.Find(hwnd)) == nullptr)
        return HDC();
    // The region is taken over before the erase, so an erase that invalidates again gets one more
    // WM_PAINT rather than a loop.
    gdi::Region update = std::move(w->update);
    // A moved-from region is not sure to be empty, so it is cleared explicitly.
    w->update.Clear();
    bool erase = w->eraseNeeded;
    w->eraseNeeded = false;
    // The client area may have shrunk since the damage was recorded.
    update.Intersect(ClientBox(*w));
    const POINT origin = m_windows.ClientOrigin(*w);
    ValidateParents(*w, Offset(update, origin.x, origin.y));
    // A transparent sibling above that painted since this window was invalidated shows it again.
    InvalidateTransparentAbove(*w, update, erase);
    // So does a transparent child this window draws under: one that painted at once, ahead of it.
    if (!(w->style & WS_CLIPCHILDREN))
        InvalidateChildren(*w, update, erase, [](const Window& c) { return (c.exStyle & WS_EX_TRANSPARENT) != 0; });
    if ((w = m_windows.Find(hwnd)) == nullptr)
        return HDC();
    *paint = PAINTSTRUCT();
    paint->hdc = ClippedDC(*w, update);
    paint->rcPaint = update.Bounds();
    paint->fErase = TRUE;
    if (erase && paint->hdc) {
        UINT message = PaintMessageFor(*w) == WM_PAINTICON ? WM_ICONERASEBKGND : WM_ERASEBKGND;
        // A nonzero answer means the handler erased the background, so fErase becomes FALSE.
        paint->fErase = m_windows.Send(hwnd, message, paint->hdc.value, 0) ? FALSE : TRUE;
    }
    return paint->hdc;
}

// BeginPaint has already emptied the update region, so just the device context is left to give
// back. Damage added while painting survives.
void WindowPainter::EndPaint(const PAINTSTRUCT* paint)
{
    if (paint)
        gdi::ReleaseDisplayDC(paint->hdc);
}

// Paints a window and its descendants at once by sending the messages instead of waiting for the
// queue. The window comes before what lies inside it, and a descendant of another task is reached
// too, since Send crosses tasks.
void WindowPainter::UpdateNow(HWND hwnd)
{
    Window* w = m_windows.Find(hwnd);
    if (!w || !Drawable(*w))
        return;
    PaintFrameIfNeeded(hwnd);
    if ((w = m_windows.Find(hwnd)) != nullptr && !w->update.IsEmpty())
        m_windows.Send(hwnd, PaintMessageFor(*w), 0, 0);
    // The order is worked out after the window has painted, because its handler may have changed
    // its children.
    std::vector<HWND> order;
    if ((w = m_windows.Find(hwnd)) != nullptr)
        PaintOrder(*w, order);
    for (HWND child : order) {
        PaintFrameIfNeeded(child);
        Window* c = m_windows.Find(child);
        if (c && NeedsPaint(*c))
            m_windows.Send(child, PaintMessageFor(*c), 0, 0);
    }
}

// A null handle gives the whole screen. With wholeWindow the origin is the window's corner and the
// frame can be drawn on; otherwise it is the client corner.
HDC WindowPainter::GetDC(HWND hwnd, bool wholeWindow)
{
    if (!hwnd)
        return gdi::CreateDisplayDC(POINT {}, gdi::Region(m_windows.ScreenBounds()));
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return HDC();
    RECT area = wholeWindow ? m_windows.ScreenRect(*w) : m_windows.ScreenClient(*w);
    return gdi::CreateDisplayDC(POINT { area.left, area.top }, VisibleRegion(*w, wholeWindow));
}

bool WindowPainter::ReleaseDC(HDC dc)
{
    if (!gdi::IsDisplayDC(dc))
        return false;
    gdi::ReleaseDisplayDC(dc);
    return true;
}

// Moves pixels within the screen. The destination is in screen coordinates, and the pixel at x, y
// comes from x - dx, y - dy.
void WindowPainter::MoveScreenPixels(const gdi::Region& destination, int dx, int dy)
{
    gdi::Framebuffer& screen = gdi::Screen();
    // Copy in the order that never reads a pixel already overwritten.
    std::vector<RECT> rects = destination.Rects();
    if (dy > 0 || (dy == 0 && dx > 0))
        std::reverse(rects.begin(), rects.end());
    for (const RECT& r : rects) {
        for (int i = 0; i < r.bottom - r.top; ++i) {
            // When moving down, the rows run from the bottom up. With dy of 10, row 30 takes row
            // 20 before row 20 takes row 10; the other way round, the upper rows would be repeated
            // downwards.
            int y = dy > 0 ? r.bottom - 1 - i : r.top + i;
            for (int j = 0; j < r.right - r.left; ++j) {
                // The column order matters for a purely horizontal move, where source and
                // destination share a row.
                int x = dx > 0 ? r.right - 1 - j : r.left + j;
                screen.Set(x, y, screen.At(x - dx, y - dy));
            }
        }
        screen.MarkDirty(r);
    }
}

// Moves what can be copied, shifts the pending damage, then invalidates the rest. For a client
// area of 100 by 100 scrolled with dy of -10, the area is 0, 0, 100, 100 and lands on 0, 0, 100,
// 90. That part is copied, and 0, 90, 100, 100 is left to repaint.
bool WindowPainter::Scroll(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    Window* w = m_windows.Find(hwnd);
    if (!w)
        return false;
    RECT box = ClientBox(*w);
    RECT source = scrollRect ? gdi::Intersection(*scrollRect, box) : box;
    RECT clip = clipRect ? gdi::Intersection(*clipRect, box) : box;
    gdi::Region area(gdi::Intersection(source, clip));
    gdi::Region moved(gdi::Intersection(gdi::OffsetBy(source, dx, dy), clip));

    // Pixels move only from where they are visible to where they will be visible.
    POINT origin = m_windows.ClientOrigin(*w);
    gdi::Region visible = Offset(VisibleRegion(*w, false), -origin.x, -origin.y);
    // Cutting by the visible region before and after the shift drops pixels that were covered at
    // the start or would land under another window.
    gdi::Region copied = visible;
    copied.Intersect(area);
    copied.Offset(dx, dy);
    copied.Intersect(moved);
    copied.Intersect(visible);
    MoveScreenPixels(Offset(copied, origin.x, origin.y), dx, dy);

    // What was waiting to be painted in the scrolled area moves with it.
    gdi::Region pending = w->update;
    pending.Intersect(area);
    w->update.Subtract(area);
    pending.Offset(dx, dy);
    pending.Intersect(clip);
    w->update.Union(pending);

    // Everything the scroll touches but could not fill with good pixels needs painting, including
    // places whose source was hidden.
    gdi::Region uncovered = area;
    uncovered.Union(moved);
    uncovered.Subtract(copied);
    // Without a scroll rectangle the children move along with the content. Their rectangles are
    // shifted directly, with no move message, and they are repainted whole at their new places.
    if (!scrollRect) {
        for (HWND child : w->children) {
            if (Window* c = m_windows.Find(child)) {
                c->rect = gdi::OffsetBy(c->rect, dx, dy);
                c->client = gdi::OffsetBy(c->client, dx, dy);
            }
        }
        for (HWND child : std::vector<HWND>(w->children))
            InvalidateWhole(child);
    }
    Invalidate(hwnd, &uncovered, true);
    return true;
}

} // namespace platform
