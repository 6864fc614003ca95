/*
 * Draws simple pictures in memory: blends, bevels, discs and block lettering on a grid of colours.
 * Fill, Disc and, through Fill, the blend, bevel and text all end in Set, the one place that
 * writes single pixels and clips them to the canvas. Later drawing overwrites earlier drawing, so
 * call order decides what stays visible.
 */
#include "PictureCanvas.h"

#include <algorithm>
#include <array>

namespace pictures {

namespace {

struct Glyph {
    char letter;
    // Top to bottom, '#' marking ink; Text reads five characters of each row unchecked, so no row
    // may be shorter.
    std::array<const char*, 7> rows;
};

// Only the letters the pictures spell.
constexpr Glyph kGlyphs[] = {
    { 'A', { " ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #" } },
    { 'B', { "#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### " } },
    { 'D', { "#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### " } },
    { 'I', { " ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### " } },
    { 'N', { "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #" } },
    { 'O', { " ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### " } },
    { 'Q', { " ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #" } },
    { 'R', { "#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #" } },
    { 'S', { " ####", "#    ", "#    ", " ### ", "    #", "    #", "#### " } },
    { 'T', { "#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  " } },
    { 'U', { "#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### " } },
};

const Glyph* GlyphOf(char letter)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter)
            return &glyph;
    return nullptr;
}

// Integer blend from a at step 0 to b at step == steps, rounding towards a: 10 to 20 at step 1 of
// 3 gives 13.
uint8_t Mix(uint8_t a, uint8_t b, int step, int steps)
{
    // The max keeps a one-row blend, where steps is 0, from dividing by zero; it yields a.
    return static_cast<uint8_t>(a + (b - a) * step / std::max(steps, 1));
}

} // namespace

PictureCanvas::PictureCanvas(int width, int height, Rgb background)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<size_t>(width * height), background)
{
}

// Pixels lie row by row; points outside are dropped, so shapes may overhang the edges.
void PictureCanvas::Set(int x, int y, Rgb colour)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y * m_width + x)] = colour;
}

void PictureCanvas::Fill(int left, int top, int right, int bottom, Rgb colour)
{
    // Right and bottom are exclusive; an empty or reversed rectangle draws nothing.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Set(x, y, colour);
}

void PictureCanvas::VerticalBlend(int left, int y0, int right, int y1, Rgb top, Rgb bottom)
{
    for (int y = y0; y < y1; ++y) {
        int step = y - y0;
        // One less than the row count, so the last row gets exactly the bottom colour.
        int steps = y1 - y0 - 1;
        Fill(left, y, right, y + 1,
            Rgb { Mix(top.r, bottom.r, step, steps), Mix(top.g, bottom.g, step, steps),
                Mix(top.b, bottom.b, step, steps) });
    }
}

void PictureCanvas::Bevel(int left, int top, int right, int bottom, Rgb light, Rgb dark)
{
    // The light lines stop one pixel short, leaving the top-right and bottom-left corners dark.
    Fill(left, top, right - 1, top + 1, light);
    Fill(left, top, left + 1, bottom - 1, light);
    Fill(left, bottom - 1, right, bottom, dark);
    Fill(right - 1, top, right, bottom, dark);
}

void PictureCanvas::Disc(int cx, int cy, int radius, Rgb colour)
{
    // Spans 2 * radius + 1 pixels; radius 0 sets just the centre.
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius)
                Set(cx + x, cy + y, colour);
}

void PictureCanvas::Text(int x, int y, std::string_view text, int scale, Rgb colour)
{
    for (char letter : text) {
        if (const Glyph* glyph = GlyphOf(letter))
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph->rows[static_cast<size_t>(row)][column] == '#')
                        Fill(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale,
                            colour);
        // Five columns plus a blank one; characters without a glyph, such as a space, advance
        // equally.
        x += 6 * scale;
    }
}

} // namespace pictures
