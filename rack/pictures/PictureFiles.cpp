/*
 * Builds the whole file as bytes in memory, then saves it in one write. Block sizes are worked out
 * first, because the headers state them ahead of the data; file header, info header and pixel rows
 * then go through one Writer, and an icon adds its one-bit mask last. The order of the calls is
 * the file's layout.
 */
#include "PictureFiles.h"

#include <cstdio>
#include <memory>

namespace pictures {

namespace {

class Writer {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    // Low byte first on any host, as both formats need: 0x1234 goes out as 34 12.
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    size_t Size() const { return m_bytes.size(); }

    // False if the file cannot be opened or takes fewer bytes than the buffer holds.
    bool Save(const std::string& path) const
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
        return file && std::fwrite(m_bytes.data(), 1, m_bytes.size(), file.get()) == m_bytes.size();
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Rounds a row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so 3 words or 12 bytes.
uint32_t RowBytes(int width, int bitsPerPixel)
{
    return static_cast<uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// BITMAPINFOHEADER, 24 bits, no colour table; `heightField` is twice the height for an icon.
void InfoHeader(Writer& out, const PictureCanvas& picture, int heightField, uint32_t imageBytes)
{
    out.U32(40);
    out.U32(static_cast<uint32_t>(picture.Width()));
    out.U32(static_cast<uint32_t>(heightField));
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(imageBytes);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.U32(0);
}

// Rows bottom up, padded to 4 bytes.
void Pixels(Writer& out, const PictureCanvas& picture)
{
    uint32_t padding = RowBytes(picture.Width(), 24) - static_cast<uint32_t>(picture.Width() * 3);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb c = picture.At(x, y);
            out.U8(c.b);
            out.U8(c.g);
            out.U8(c.r);
        }
        for (uint32_t i = 0; i < padding; ++i)
            out.U8(0);
    }
}

} // namespace

bool WriteBmp(const PictureCanvas& picture, const std::string& path)
{
    uint32_t imageBytes = RowBytes(picture.Width(), 24) * static_cast<uint32_t>(picture.Height());
    Writer out;
    out.U8('B');
    out.U8('M');
    // The headers take 14 and 40 bytes, so the pixels start at 54.
    out.U32(14 + 40 + imageBytes);
    out.U32(0);
    out.U32(14 + 40);
    InfoHeader(out, picture, picture.Height(), imageBytes);
    Pixels(out, picture);
    return out.Save(path);
}

bool WriteIcon(const PictureCanvas& picture, Rgb transparent, const std::string& path)
{
    uint32_t colourBytes = RowBytes(picture.Width(), 24) * static_cast<uint32_t>(picture.Height());
    uint32_t maskRow = RowBytes(picture.Width(), 1);
    uint32_t imageBytes = 40 + colourBytes + maskRow * static_cast<uint32_t>(picture.Height());
    Writer out;
    out.U16(0);
    out.U16(1);
    out.U16(1);
    // One byte per side: 256 wraps to 0, which the format reads as 256.
    out.U8(static_cast<uint8_t>(picture.Width()));
    out.U8(static_cast<uint8_t>(picture.Height()));
    out.U8(0);
    out.U8(0);
    out.U16(1);
    out.U16(24);
    out.U32(imageBytes);
    out.U32(6 + 16);
    // The height counts colour and mask rows together, 64 for a 32-row icon.
    InfoHeader(out, picture, picture.Height() * 2, colourBytes);
    Pixels(out, picture);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (uint32_t byte = 0; byte < maskRow; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int x = static_cast<int>(byte * 8) + bit;
                // The leftmost pixel takes the top bit. The width test comes first so that padding
                // bits stay 0 and never reach At.
                if (x < picture.Width() && picture.At(x, y) == transparent)
                    bits |= static_cast<uint8_t>(0x80 >> bit);
            }
            out.U8(bits);
        }
    }
    return out.Save(path);
}

} // namespace pictures
