/*
 * Works out from a window's styles and size where each non-client part lies, peeling them off from
 * the outside in: sizing frame, dialog frame or border, caption, menu bar, scroll bars. What is
 * left is the client area. Adjust runs the same carving on a probe window to turn a client
 * rectangle into a window rectangle, and HitTest reads a finished layout to name the part under a
 * point. A layout keeps neither style nor settings, so HitTest must be given the ones it was made
 * from.
 */
#include "user/NonClientLayout.h"

#include "gdi/RectMath.h"
#include "user/SystemSettings.h"

namespace platform {

namespace {

RECT Inset(const RECT& r, int dx, int dy)
{
    return RECT { r.left + dx, r.top + dy, r.right - dx, r.bottom - dy };
}

bool Inside(const RECT& r, POINT p) { return gdi::RectContains(r, p.x, p.y); }

} // namespace

NonClientLayout NonClientLayout::Of(DWORD style, DWORD exStyle, bool hasMenu, int width, int height,
    const SystemSettings& settings)
{
    NonClientLayout l;
    l.window = RECT { 0, 0, width, height };
    l.insideSizing = l.window;
    l.insideFrame = l.window;
    l.client = l.window;
    if (style & WS_MINIMIZE)
        return l; // an icon is all client area

    if (style & WS_THICKFRAME)
        l.insideSizing = Inset(l.window, settings.Metric(SM_CXFRAME), settings.Metric(SM_CYFRAME));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be set; a non-zero
    // test would give a caption to a window that merely has a border.
    bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    l.dialogFrame = (exStyle & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER));
    // A dialog frame stands in for the border; WS_CAPTION includes WS_BORDER.
    l.border = !l.dialogFrame && (style & WS_BORDER);
    l.insideFrame = l.insideSizing;
    if (l.dialogFrame)
        l.insideFrame = Inset(l.insideFrame, settings.Metric(SM_CXDLGFRAME), settings.Metric(SM_CYDLGFRAME));
    RECT inner = l.border ? Inset(l.insideFrame, settings.Metric(SM_CXBORDER), settings.Metric(SM_CYBORDER)) : l.insideFrame;
    if (l.border)
        l.insideFrame = inner;

    int cyBorder = settings.Metric(SM_CYBORDER);
    // With a caption metric of 20 and a border of 1 the bar is 18 high, and the next part starts
    // 19 below the old inner.top, past the line under the bar.
    if (captioned) {
        // The caption's own height counts the border above it and the line below it.
        int height = settings.Metric(SM_CYCAPTION) - 2 * cyBorder;
        l.caption = RECT { inner.left, inner.top, inner.right, inner.top + height };
        int box = settings.Metric(SM_CXSIZE);
        if (style & WS_SYSMENU)
            l.systemBox = RECT { l.caption.left, l.caption.top, l.caption.left + box, l.caption.bottom };
        // The boxes are laid from the right: with a box of 18 and a caption ending at 200,
        // maximise takes 182 to 200 and minimise 164 to 182, or the corner itself when there is no
        // maximise box.
        int right = l.caption.right;
        if (style & WS_MAXIMIZEBOX) {
            l.maximizeBox = RECT { right - box, l.caption.top, right, l.caption.bottom };
            right -= box;
        }
        if (style & WS_MINIMIZEBOX)
            l.minimizeBox = RECT { right - box, l.caption.top, right, l.caption.bottom };
        inner.top = l.caption.bottom + cyBorder;
    }
    if (hasMenu && !(style & WS_CHILD)) {
        l.menuBar = RECT { inner.left, inner.top, inner.right, inner.top + settings.Metric(SM_CYMENU) - cyBorder };
        inner.top = l.menuBar.bottom + cyBorder;
    }
    // The vertical bar is cut off first and keeps the full height, so the horizontal bar ends at
    // its left edge.
    if (style & WS_VSCROLL) {
        inner.right -= settings.Metric(SM_CXVSCROLL);
        l.verticalScroll = RECT { inner.right, inner.top, inner.right + settings.Metric(SM_CXVSCROLL), inner.bottom };
    }
    if (style & WS_HSCROLL) {
        inner.bottom -= settings.Metric(SM_CYHSCROLL);
        l.horizontalScroll = RECT { inner.left, inner.bottom, inner.right, inner.bottom + settings.Metric(SM_CYHSCROLL) };
    }
    // In a window too small for its parts the edges would cross; this leaves an empty client area
    // instead of a negative one.
    inner.right = std::max(inner.left, inner.right);
    inner.bottom = std::max(inner.top, inner.bottom);
    l.client = inner;
    return l;
}

RECT NonClientLayout::Adjust(const RECT& client, DWORD style, DWORD exStyle, bool hasMenu,
    const SystemSettings& settings)
{
    // Lay out a window big enough for every part and read off how far the client area is inset.
    constexpr int kProbe = 1000;
    // WS_MINIMIZE has to go as well, since Of would then call the whole window client area and
    // every inset would be 0. If the probe's client runs from 5, 24 to 995, 995, a client of 0, 0,
    // 100, 50 gives -5, -24, 105, 55.
    NonClientLayout l = Of(style & ~(WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE), exStyle, hasMenu, kProbe, kProbe, settings);
    return RECT { client.left - l.client.left, client.top - l.client.top, client.right + (kProbe - l.client.right),
        client.bottom + (kProbe - l.client.bottom) };
}

LRESULT NonClientLayout::HitTest(POINT p, DWORD style, const SystemSettings& settings) const
{
    if (!Inside(window, p))
        return HTNOWHERE;
    if (style & WS_MINIMIZE)
        return HTCAPTION;
    if (Inside(client, p))
        return HTCLIENT;
    if (!Inside(insideSizing, p)) {
        // The sizing frame: a corner within a caption's height of it sizes both ways.
        int corner = settings.Metric(SM_CYCAPTION);
        bool left = p.x < window.left + corner;
        bool right = p.x >= window.right - corner;
        bool top = p.y < window.top + corner;
        bool bottom = p.y >= window.bottom - corner;
        // With a frame of 4 and a corner of 20, the points (10, 2) and (2, 10) both give
        // HTTOPLEFT, while (2, 50) in a tall window gives HTLEFT.
        if (p.y < insideSizing.top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= insideSizing.bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < insideSizing.left)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (!Inside(insideFrame, p))
        return HTBORDER;
    // The boxes lie within the caption rectangle, so they must be tested before it.
    if (Inside(systemBox, p))
        return HTSYSMENU;
    if (Inside(minimizeBox, p))
        return HTMINBUTTON;
    if (Inside(maximizeBox, p))
        return HTMAXBUTTON;
    if (Inside(caption, p))
        return HTCAPTION;
    if (Inside(menuBar, p))
        return HTMENU;
    if (Inside(verticalScroll, p))
        return HTVSCROLL;
    if (Inside(horizontalScroll, p))
        return HTHSCROLL;
    return HTBORDER; // the lines between the parts
}

} // namespace platform
