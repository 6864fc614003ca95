#include "gdi/Font.h"

namespace platform::gdi {

uint32_t AnsiToUnicode(unsigned char c)
{
    // 0x80-0x9F hold typographic characters in the ANSI set; unassigned ones map to themselves.
    static constexpr uint16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c;
}

std::optional<unsigned char> PrintableAnsiOf(uint32_t unicode)
{
    for (unsigned code = ' '; code <= 0xFF; ++code) {
        auto c = static_cast<unsigned char>(code);
        uint32_t u = AnsiToUnicode(c);
        if (u == unicode && u != 0x7F && (u < 0x80 || u >= 0xA0))
            return c;
    }
    return std::nullopt;
}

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
    for (char c : text)
        width += Advance(static_cast<unsigned char>(c)) + charExtra;
    return width;
}

} // namespace platform::gdi
