#pragma once
// A font realized at one size: its face, its metrics and the glyphs of the 256 ANSI characters,
// rendered once and kept.

#include "gdi/FreeTypeFace.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::gdi {

class Font {
public:
    explicit Font(std::unique_ptr<FreeTypeFace> face);

    [[nodiscard]] const FaceMetrics& Metrics() const { return m_face->Metrics(); }
    [[nodiscard]] int CellHeight() const { return Metrics().ascent + Metrics().descent; }
    [[nodiscard]] const GlyphMask& Glyph(unsigned char c);
    [[nodiscard]] int Advance(unsigned char c) { return Glyph(c).advance; }
    // The width of a run, each character followed by `charExtra` pixels.
    [[nodiscard]] int Measure(std::string_view text, int charExtra);

private:
    std::unique_ptr<FreeTypeFace> m_face;
    std::array<std::optional<GlyphMask>, 256> m_glyphs;
};

} // namespace platform::gdi
