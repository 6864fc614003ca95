#pragma once
// A memory DC over a fresh bitmap, for the GDI tests to draw on and read back.

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"

#include <string>

namespace gdi_test {

class GdiCanvas {
public:
    GdiCanvas(int width, int height, COLORREF fill = 0xFFFFFF, bool monochrome = false)
        : m_dc(CreateCompatibleDC({}))
        , m_bitmap(CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr))
        , m_width(width)
        , m_height(height)
    {
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, width, height };
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~GdiCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    [[nodiscard]] HDC Dc() const { return m_dc; }
    [[nodiscard]] HBITMAP Bitmap() const { return m_bitmap; }
    [[nodiscard]] COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

    // The canvas as rows of '#' where a pixel equals `ink` and '.' elsewhere, rows ended by '\n'.
    [[nodiscard]] std::string Picture(COLORREF ink) const
    {
        std::string out;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                out += At(x, y) == ink ? '#' : '.';
            out += '\n';
        }
        return out;
    }
    // How many pixels equal `color`.
    [[nodiscard]] int Count(COLORREF color) const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    int m_width;
    int m_height;
};

} // namespace gdi_test
