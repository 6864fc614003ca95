/*
 * Opens a font file with FreeType and renders its characters as one-bit masks. Open sets the size
 * and reads the metrics once; Render then loads a glyph into the face's shared slot and copies it
 * out, so a GlyphMask stays valid after the next call.
 */
#include "gdi/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::gdi {

namespace {

// FreeType gives 26.6 fixed point, 64 units to the pixel. Adding 32 rounds to the nearest: 100
// units (1.56 pixels) give 132 >> 6 = 2.
int Pixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

} // namespace

// Owns the library and the face, so an early return from Open frees whatever was created so far.
// The face goes first because it belongs to the library, and copying is barred because two owners
// would free both twice.
struct FreeTypeFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FreeTypeFace::FreeTypeFace(std::unique_ptr<Handles> handles)
    : m_handles(std::move(handles))
{
}

// Defined here because the unique_ptr needs the complete Handles type to destroy it.
FreeTypeFace::~FreeTypeFace() = default;

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const std::string& path, int pixelSize, std::string& error)
{
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) {
        error = "FreeType does not start";
        return nullptr;
    }
    if (FT_New_Face(handles->library, path.c_str(), 0, &handles->face) != 0) {
        error = "cannot open font " + path;
        return nullptr;
    }
    FT_Face face = handles->face;
    const bool scalable = FT_IS_SCALABLE(face);
    if (scalable) {
        // A width of 0 means the same as the height. A scalable face opened without a size gets 12
        // pixels.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize > 0 ? pixelSize : 12)) != 0) {
            error = "cannot size font " + path;
            return nullptr;
        }
    } else if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
        error = "font " + path + " has no size";
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::unique_ptr<FreeTypeFace> result(new FreeTypeFace(std::move(handles)));
    result->m_scalable = scalable;
    const FT_Size_Metrics& metrics = face->size->metrics;
    result->m_metrics.ascent = Pixels(metrics.ascender);
    // FreeType's descender is negative below the baseline; the sign is turned so that ascent +
    // descent is the cell height.
    result->m_metrics.descent = -Pixels(metrics.descender);
    result->m_metrics.pixelSize = scalable ? pixelSize : Pixels(face->available_sizes[0].y_ppem);
    result->m_metrics.fixedPitch = FT_IS_FIXED_WIDTH(face);
    return result;
}

GlyphMask FreeTypeFace::Render(uint32_t codePoint) const
{
    GlyphMask glyph;
    FT_Face face = m_handles->face;
    // A character the font lacks gives index 0, which is the font's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // On failure the caller gets the glyph mask as it was first constructed, not an error.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = Pixels(slot->advance.x);
    glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are pitch bytes apart, which may be more than the pixels need.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // A mono bitmap packs eight pixels to a byte, leftmost in the highest bit, so x = 10
            // is byte 1 shifted by 5. Other modes are read as one byte per pixel, with 128 and
            // above as ink.
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1) != 0
                                                                      : row[x] >= 128;
            glyph.bits[static_cast<size_t>(y * glyph.width + x)] = ink ? 1 : 0;
        }
    }
    return glyph;
}

} // namespace platform::gdi
