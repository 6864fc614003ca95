/*
 * Draws the message-box symbols and the application icon in code, from span sets, polygons and
 * small character-cell glyphs. StandardIcon picks the shapes by id and paints them through one
 * canvas that holds the icon's mask and image together. Painting goes from back to front: the
 * face, its outline, then the bar or symbol on top. A painted pixel also clears its mask pixel, so
 * the mask records what the icon covers.
 */
#include "gdi/StandardIcons.h"

#include "gdi/Shapes.h"

#include <array>

namespace platform::gdi {

namespace {

// The coordinates in StandardIcon and Balloon are written for 32 and do not scale with this value.
constexpr int kSize = 32;

// Symbols in 8x12 cells, drawn at twice that size.
using Glyph = std::array<const char*, 12>;
constexpr Glyph kQuestion = { "..####..", ".##..##.", ".##..##.", ".....##.", "....##..", "...##...", "...##...",
    "...##...", "........", "...##...", "...##...", "........" };
constexpr Glyph kExclamation = { "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
    "........", "...##...", "...##...", "........", "........" };
constexpr Glyph kInformation = { "...##...", "...##...", "........", "..###...", "...##...", "...##...", "...##...",
    "...##...", "...##...", "..####..", "........", "........" };

class IconCanvas {
public:
    // A white mask over a black image leaves the screen unchanged under the usual AND-then-XOR
    // icon drawing, so pixels that nothing paints stay transparent.
    IconCanvas()
        : m_icon { Framebuffer(kSize, kSize, true, 0xFFFFFF), Framebuffer(kSize, kSize, false, 0) }
    {
    }

    void Fill(const SpanSet& spans, COLORREF color)
    {
        for (const auto& [y, row] : spans.Rows())
            for (const SpanSet::Span& s : row)
                for (int x = s.left; x < s.right; ++x)
                    Put(x, y, color);
    }
    void Rect(const RECT& r, COLORREF color)
    {
        SpanSet spans;
        spans.AddRect(r);
        Fill(spans, color);
    }
    // A filled shape with a one-pixel outline.
    void Outlined(const SpanSet& shape, COLORREF face, COLORREF edge)
    {
        // The face goes first so that the edge overwrites it where both cover a pixel.
        Fill(shape, face);
        Fill(Border(shape, 1), edge);
    }
    // Each '#' becomes a 2x2 block. With left 8 and top 2, column 3 of row 0 covers x 14 to 15 and
    // y 2 to 3; the whole glyph takes 16x24 pixels.
    void Symbol(const Glyph& glyph, int left, int top, COLORREF color)
    {
        for (int gy = 0; gy < 12; ++gy)
            for (int gx = 0; gx < 8; ++gx)
                if (glyph[static_cast<size_t>(gy)][gx] == '#')
                    Rect(RECT { left + gx * 2, top + gy * 2, left + gx * 2 + 2, top + gy * 2 + 2 }, color);
    }
    // Moves the icon out, so this must be the last use of the canvas.
    IconObject Take() { return std::move(m_icon); }

private:
    void Put(int x, int y, COLORREF color)
    {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return;
        m_icon.mask.Set(x, y, 0);
        m_icon.image.Set(x, y, color);
    }

    IconObject m_icon;
};

SpanSet Balloon()
{
    SpanSet shape = EllipseFill(RECT { 1, 1, 31, 25 });
    const POINT tail[3] = { { 8, 20 }, { 6, 31 }, { 16, 23 } };
    // The tail joins the ellipse before outlining, so the border follows the combined shape.
    shape.Add(PolygonFill(tail, 3, ALTERNATE));
    return shape;
}

} // namespace

std::optional<IconObject> StandardIcon(WORD id)
{
    IconCanvas canvas;
    switch (id) {
    case 32512: { // IDI_APPLICATION: a window with its caption
        SpanSet frame;
        frame.AddRect(RECT { 2, 4, 30, 28 });
        canvas.Outlined(frame, 0xFFFFFF, 0);
        // Starts one pixel inside the frame, which keeps the black outline visible around the
        // caption.
        canvas.Rect(RECT { 3, 5, 29, 10 }, RGB(0, 0, 128));
        break;
    }
    case 32513: { // IDI_HAND: a red stop sign with a white bar
        const POINT octagon[8] = { { 10, 1 }, { 22, 1 }, { 31, 10 }, { 31, 22 }, { 22, 31 }, { 10, 31 }, { 1, 22 },
            { 1, 10 } };
        canvas.Outlined(PolygonFill(octagon, 8, ALTERNATE), RGB(255, 0, 0), 0);
        canvas.Rect(RECT { 7, 13, 25, 19 }, 0xFFFFFF);
        break;
    }
    case 32514: // IDI_QUESTION
        canvas.Outlined(Balloon(), 0xFFFFFF, 0);
        canvas.Symbol(kQuestion, 8, 2, RGB(0, 0, 255));
        break;
    case 32515: { // IDI_EXCLAMATION: a yellow warning triangle
        const POINT triangle[3] = { { 16, 1 }, { 31, 30 }, { 1, 30 } };
        canvas.Outlined(PolygonFill(triangle, 3, ALTERNATE), RGB(255, 255, 0), 0);
        // Placed six pixels lower than the balloon symbols because the triangle is narrow near its
        // tip. The strokes cover x 14 to 17 and y 8 to 27, above the bottom edge at 30.
        canvas.Symbol(kExclamation, 8, 8, 0);
        break;
    }
    case 32516: // IDI_ASTERISK: information
        canvas.Outlined(Balloon(), 0xFFFFFF, 0);
        canvas.Symbol(kInformation, 8, 2, RGB(0, 0, 255));
        break;
    default:
        return std::nullopt;
    }
    return canvas.Take();
}

} // namespace platform::gdi
