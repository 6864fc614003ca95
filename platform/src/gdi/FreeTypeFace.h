#pragma once
// One font file opened through FreeType at one pixel size, rendering glyphs as one-bit masks. Owns
// its FreeType library and face; FreeType's headers stay inside the .cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

struct GlyphMask {
    int width = 0;
    int height = 0;
    int left = 0; // from the pen position to the first column
    int top = 0; // from the baseline up to the first row
    int advance = 0;
    std::vector<uint8_t> bits; // one byte per pixel, 1 where ink is
};

struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int pixelSize = 0; // the em
    bool fixedPitch = false;
};

class FreeTypeFace {
public:
    // `pixelSize` 0 picks a bitmap font's own size. Returns null with a reason when the file cannot
    // be used.
    [[nodiscard]] static std::unique_ptr<FreeTypeFace> Open(const std::string& path, int pixelSize, std::string& error);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    [[nodiscard]] const FaceMetrics& Metrics() const { return m_metrics; }
    [[nodiscard]] bool IsScalable() const { return m_scalable; }
    // The glyph of a Unicode character (the font's default glyph when it has none).
    [[nodiscard]] GlyphMask Render(uint32_t codePoint) const;

private:
    struct Handles;
    explicit FreeTypeFace(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
    FaceMetrics m_metrics;
    bool m_scalable = false;
};

} // namespace platform::gdi
