#pragma once
// An RGB picture in memory with the few drawing operations the generated pictures need.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pictures {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

class PictureCanvas {
public:
    PictureCanvas(int width, int height, Rgb background);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }

    void Set(int x, int y, Rgb colour); // outside the picture: nothing
    // Right and bottom exclusive.
    void Fill(int left, int top, int right, int bottom, Rgb colour);
    // A vertical blend from `top` to `bottom` over the rows [y0, y1).
    void VerticalBlend(int left, int y0, int right, int y1, Rgb top, Rgb bottom);
    // A one-pixel raised (light top-left) or sunken edge on the rectangle's border.
    void Bevel(int left, int top, int right, int bottom, Rgb light, Rgb dark);
    void Disc(int cx, int cy, int radius, Rgb colour);
    // Upper-case letters, digits and blanks in a 5x7 face, each dot `scale` pixels square.
    void Text(int x, int y, std::string_view text, int scale, Rgb colour);

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

} // namespace pictures
