/*
 * Renders a character's glyph on first use and keeps it, so that measuring text also fills the
 * cache that drawing reads.
 */
#include "gdi/Font.h"

#include "kernel/strings/AnsiUnicode.h"

namespace platform::gdi {

Font::Font(std::unique_ptr<FreeTypeFace> face)
    : m_face(std::move(face))
{
}

const GlyphMask& Font::Glyph(unsigned char c)
{
    std::optional<GlyphMask>& slot = m_glyphs[c];
    if (!slot)
        slot = m_face->Render(AnsiToUnicode(c));
    return *slot;
}

int Font::Measure(std::string_view text, int charExtra)
{
    int width = 0;
    // The cast keeps characters above 127 from becoming negative array indexes.
    for (char c : text)
        width += Advance(static_cast<unsigned char>(c)) + charExtra;
    return width;
}

} // namespace platform::gdi
