/*
 * Converts between packed bitmap rows and Framebuffer pixels. ReadDibLayout turns a header and its
 * colour table into a DibLayout, and PackedDdbLayout builds one without a header; DecodeDibRows
 * then takes stride, depth, row order and colours from such a layout. EncodeDibRows goes the other
 * way and needs only a depth and a table, which StandardColorTable can supply. RowBytes sets the
 * row size in both directions. Both directions number rows from the bottom of the picture, while
 * Framebuffer counts y from the top.
 */
#include "gdi/Dib.h"

#include "gdi/GdiState.h"

#include <cstring>

namespace platform::gdi {

namespace {

// Reads little-endian bytes one at a time, so p needs no alignment. The top byte is made unsigned
// before the shift because a value such as 0x80 would otherwise be shifted into the sign bit of an
// int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The value of pixel x in a packed row.
unsigned PixelIndex(const uint8_t* row, int x, int bitCount)
{
    // The leftmost pixel sits in the highest bits of a byte. At 1 bit, x = 10 is in byte 1 after a
    // shift by 5; at 4 bits, x = 3 is the low half of byte 1.
    switch (bitCount) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
    default:
        return row[x];
    }
}

size_t Nearest(const std::vector<COLORREF>& colors, COLORREF c)
{
    size_t best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always replaces
    // this start value. On a tie the lower index stays, and an empty table gives 0.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < colors.size(); ++i) {
        const int dr = GetRValue(colors[i]) - GetRValue(c);
        const int dg = GetGValue(colors[i]) - GetGValue(c);
        const int db = GetBValue(colors[i]) - GetBValue(c);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

DibLayout PackedDdbLayout(int width, int height, int bitCount)
{
    DibLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    // Row 0 of the bits is the top of the picture, and headerBytes stays 0 because no header
    // precedes the pixels.
    layout.topDown = true;
    layout.stride = RowBytes(width, bitCount, 2);
    layout.colors = StandardColorTable(bitCount);
    return layout;
}

BITMAP DescribeBitmap(const Framebuffer& pixels)
{
    BITMAP bm;
    bm.bmWidth = static_cast<SHORT>(pixels.Width());
    bm.bmHeight = static_cast<SHORT>(pixels.Height());
    bm.bmPlanes = 1;
    bm.bmBitsPixel = pixels.Monochrome() ? 1 : 32;
    bm.bmWidthBytes = static_cast<SHORT>(RowBytes(pixels.Width(), bm.bmBitsPixel, 2));
    return bm;
}

// Rounds the bits up to whole alignment units. Five pixels at 24 bits with 4-byte alignment are
// 120 bits: (120 + 31) / 32 = 4 units, or 16 bytes.
size_t RowBytes(int width, int bitCount, size_t alignBytes)
{
    const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(bitCount);
    const size_t alignBits = alignBytes * 8;
    return (bits + alignBits - 1) / alignBits * alignBytes;
}

std::optional<DibLayout> ReadDibLayout(
    const void* info, size_t available, UINT usage, const DeviceContext* dc, std::string& error)
{
    const auto* p = static_cast<const uint8_t*>(info);
    // Twelve bytes is the smallest header accepted, so the size field and the whole core header
    // can be read after this check.
    if (!p || available < 12) {
        error = "bitmap header missing or truncated";
        return std::nullopt;
    }
    DibLayout layout;
    const uint32_t headerSize = ReadU32(p);
    bool core = false;
    uint32_t colorsUsed = 0;
    // Wider than the 32-bit field, so that negating the most negative height cannot overflow.
    long long height = 0;
    // The core header holds unsigned 16-bit sizes, so its height is never negative and its rows
    // are always bottom-up.
    if (headerSize == 12) {
        core = true;
        layout.width = ReadU16(p + 4);
        height = ReadU16(p + 6);
        layout.bitCount = ReadU16(p + 10);
    } else if (headerSize >= 40 && available >= headerSize) {
        layout.width = static_cast<int32_t>(ReadU32(p + 4));
        height = static_cast<int32_t>(ReadU32(p + 8));
        layout.bitCount = ReadU16(p + 14);
        if (ReadU32(p + 16) != BI_RGB) {
            error = "compressed bitmaps are not supported";
            return std::nullopt;
        }
        colorsUsed = ReadU32(p + 32);
    } else {
        error = "unknown bitmap header size " + std::to_string(headerSize);
        return std::nullopt;
    }
    layout.topDown = height < 0;
    layout.height = static_cast<int>(height < 0 ? -height : height);
    // A zero or negative width is refused, but a negative height has already become topDown. The
    // upper limit keeps both sizes within a positive 16-bit value.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 0x7FFF || layout.height > 0x7FFF) {
        error = "bad bitmap size";
        return std::nullopt;
    }
    if (layout.bitCount != 1 && layout.bitCount != 4 && layout.bitCount != 8 && layout.bitCount != 24) {
        error = "unsupported bitmap depth " + std::to_string(layout.bitCount);
        return std::nullopt;
    }
    size_t tableEntries = 0;
    if (layout.bitCount <= 8) {
        const size_t full = size_t { 1 } << layout.bitCount;
        // A count of zero, or one at or above the full size, means a full table. At 4 bits a count
        // of 5 gives 5 entries, while 0 or 300 gives 16.
        tableEntries = (colorsUsed != 0 && colorsUsed < full) ? colorsUsed : full;
    }
    const size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : (core ? 3 : 4);
    // An 8-bit image with a 40-byte header and a full table of 4-byte entries takes 40 + 256 * 4 =
    // 1064 bytes. The check that follows has to precede the loop, which reads the table without
    // testing bounds.
    layout.headerBytes = headerSize + tableEntries * entryBytes;
    if (layout.headerBytes > available) {
        error = "bitmap colour table truncated";
        return std::nullopt;
    }
    const uint8_t* table = p + headerSize;
    const PaletteObject* palette = nullptr;
    if (usage == DIB_PAL_COLORS && dc)
        palette = GdiState::Instance().FindAs<PaletteObject>(dc->Attr().palette.value);
    for (size_t i = 0; i < tableEntries; ++i) {
        const uint8_t* e = table + i * entryBytes;
        if (usage == DIB_PAL_COLORS) {
            const uint16_t index = ReadU16(e);
            // With no palette, or an index past its end, the entry becomes black, so the table
            // keeps its length and later indexes still line up.
            const PALETTEENTRY pe = palette && index < palette->entries.size() ? palette->entries[index] : PALETTEENTRY {};
            layout.colors.push_back(RGB(pe.peRed, pe.peGreen, pe.peBlue));
        } else {
            // Table entries are stored blue, green, red; a fourth byte, where there is one, is
            // ignored.
            layout.colors.push_back(RGB(e[2], e[1], e[0]));
        }
    }
    layout.stride = RowBytes(layout.width, layout.bitCount, 4);
    return layout;
}

void DecodeDibRows(const DibLayout& layout, const uint8_t* bits, int firstRow, int rows, Framebuffer& picture)
{
    for (int r = firstRow; r < firstRow + rows && r < layout.height; ++r) {
        // Row r counts from the bottom of the picture.
        const int y = picture.Height() - 1 - r;
        // The picture may differ in height from the layout. Both are lined up at the bottom, and
        // rows that fall outside the picture are skipped because Set does not check its
        // coordinates.
        if (y < 0 || y >= picture.Height())
            continue;
        // Bottom-up bits start at the first row asked for; top-down bits hold the whole picture.
        const int stored = layout.topDown ? layout.height - 1 - r : r - firstRow;
        // With a height of 10 and firstRow 4, row r = 6 is stored row 2 when bottom-up and stored
        // row 3 when top-down.
        const uint8_t* row = bits + static_cast<size_t>(stored) * layout.stride;
        for (int x = 0; x < layout.width && x < picture.Width(); ++x) {
            COLORREF c = 0;
            if (layout.bitCount == 24) {
                c = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            } else {
                const unsigned index = PixelIndex(row, x, layout.bitCount);
                // A table may be shorter than the depth allows, so an index beyond it reads as
                // black instead of running off the vector.
                c = index < layout.colors.size() ? layout.colors[index] : 0;
            }
            // Reducing the colour here keeps a monochrome picture to black and white. Set does not
            // extend the picture's dirty box.
            picture.Set(x, y, picture.Monochrome() ? NearestMono(c) : c);
        }
    }
}

std::vector<COLORREF> StandardColorTable(int bitCount)
{
    static constexpr COLORREF kVga[16] = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
        0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF };
    switch (bitCount) {
    case 1:
        return { 0x000000, 0xFFFFFF };
    case 4:
        return { std::begin(kVga), std::end(kVga) };
    case 8: {
        std::vector<COLORREF> colors(std::begin(kVga), std::end(kVga));
        // The 16 fixed colours are followed by a 6 x 6 x 6 colour cube with blue changing fastest,
        // at index 16 + 36r + 6g + b. Pure red (r = 5) is therefore entry 196.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colors.push_back(RGB(r * 51, g * 51, b * 51));
        // The cube ends at 232 entries, so this adds 24 greys, from 10 up to 240, to reach 256.
        for (int i = 1; colors.size() < 256; ++i)
            colors.push_back(RGB(i * 10, i * 10, i * 10));
        return colors;
    }
    default:
        return {};
    }
}

void EncodeDibRows(
    const Framebuffer& picture, int bitCount, const std::vector<COLORREF>& colors, int firstRow, int rows, uint8_t* bits)
{
    const size_t stride = RowBytes(picture.Width(), bitCount, 4);
    // Rows above the top of the picture are left out and their bytes stay untouched. firstRow must
    // not be negative, since At does not check y.
    for (int r = firstRow; r < firstRow + rows && r < picture.Height(); ++r) {
        const int y = picture.Height() - 1 - r;
        uint8_t* row = bits + static_cast<size_t>(r - firstRow) * stride;
        // Indexes below 8 bits are ORed into their byte, so the row has to start at zero. This
        // also clears the padding.
        std::memset(row, 0, stride);
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF c = picture.At(x, y);
            if (bitCount == 24) {
                row[x * 3] = GetBValue(c);
                row[x * 3 + 1] = GetGValue(c);
                row[x * 3 + 2] = GetRValue(c);
                continue;
            }
            // The table must hold no more entries than the depth can number; a larger index would
            // spill into neighbouring pixels at 1 or 4 bits.
            const auto index = static_cast<unsigned>(Nearest(colors, c));
            if (bitCount == 1)
                row[x / 8] = static_cast<uint8_t>(row[x / 8] | (index << (7 - x % 8)));
            else if (bitCount == 4)
                row[x / 2] = static_cast<uint8_t>(row[x / 2] | (index << ((x % 2) ? 0 : 4)));
            else
                row[x] = static_cast<uint8_t>(index);
        }
    }
}

} // namespace platform::gdi
