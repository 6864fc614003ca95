#pragma once
// A rectangle of 32-bit pixels stored as COLORREF values (0x00BBGGRR): the screen, and the pixels of
// every bitmap. A monochrome one holds only black (0) and white (0xFFFFFF). It remembers the
// bounding box of what changed since the display last took it.

#include "platform/Gdi.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, bool monochrome, COLORREF fill = 0);

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] bool Monochrome() const { return m_monochrome; }
    [[nodiscard]] RECT Bounds() const { return RECT { 0, 0, m_width, m_height }; }

    // Unchecked: the caller clips first.
    [[nodiscard]] COLORREF At(int x, int y) const { return m_pixels[Index(x, y)]; }
    void Set(int x, int y, COLORREF color) { m_pixels[Index(x, y)] = color; }
    [[nodiscard]] uint32_t* Row(int y) { return m_pixels.data() + Index(0, y); }
    [[nodiscard]] const uint32_t* Row(int y) const { return m_pixels.data() + Index(0, y); }

    // Drops the contents.
    void Resize(int width, int height, COLORREF fill);
    void Fill(COLORREF color);

    void MarkDirty(const RECT& rect);
    // The changed area since the last call, clipped to the bounds; empty when nothing changed.
    [[nodiscard]] RECT TakeDirty();

private:
    [[nodiscard]] size_t Index(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    bool m_monochrome = false;
    std::vector<uint32_t> m_pixels;
    RECT m_dirty {};
};

} // namespace platform::gdi
