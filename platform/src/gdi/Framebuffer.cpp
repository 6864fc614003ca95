/*
 * Keeps the pixel store and its dirty box in step: resizing or filling marks the whole area, while
 * MarkDirty grows the box and TakeDirty hands it out and empties it.
 */
#include "gdi/Framebuffer.h"

#include "gdi/RectMath.h"

#include <algorithm>

namespace platform::gdi {

Framebuffer::Framebuffer(int width, int height, bool monochrome, COLORREF fill)
    : m_monochrome(monochrome)
{
    Resize(width, height, fill);
}

void Framebuffer::Resize(int width, int height, COLORREF fill)
{
    // Negative sizes become 0, which gives an empty buffer.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill);
    m_dirty = Bounds();
}

void Framebuffer::Fill(COLORREF color)
{
    std::fill(m_pixels.begin(), m_pixels.end(), color);
    m_dirty = Bounds();
}

void Framebuffer::MarkDirty(const RECT& rect)
{
    // Clipping first keeps the box inside the picture.
    m_dirty = Bounding(m_dirty, Intersection(rect, Bounds()));
}

RECT Framebuffer::TakeDirty()
{
    const RECT r = m_dirty;
    m_dirty = {};
    return r;
}

} // namespace platform::gdi
