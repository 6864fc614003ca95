#pragma once
// Reading and writing device-independent bitmaps: 1-, 4-, 8- and 24-bit rows, bottom-up (or
// top-down with a negative height) and padded to four bytes, with colour tables of RGBQUADs, of
// palette indexes, or of RGBTRIPLEs behind the old core header.

#include "gdi/DeviceContext.h"
#include "platform/Bitmaps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::gdi {

struct DibLayout {
    int width = 0;
    int height = 0; // rows, always positive
    int bitCount = 0;
    bool topDown = false;
    size_t headerBytes = 0; // header and colour table
    size_t stride = 0; // bytes per row
    std::vector<COLORREF> colors;

    [[nodiscard]] size_t ImageBytes() const { return stride * static_cast<size_t>(height); }
};

// Parses a header and its colour table from `available` bytes. `dc` supplies the palette for
// DIB_PAL_COLORS. Compressed DIBs and other depths are refused with a reason.
[[nodiscard]] std::optional<DibLayout> ReadDibLayout(
    const void* info, size_t available, UINT usage, const DeviceContext* dc, std::string& error);

// Bytes per row of `width` pixels at `bitCount`, padded to `alignBytes`.
[[nodiscard]] size_t RowBytes(int width, int bitCount, size_t alignBytes);

// Copies DIB rows [firstRow, firstRow + rows) (counted from the bottom) into the picture, mapping
// colours through the table; a monochrome picture takes the nearest of black and white.
void DecodeDibRows(const DibLayout& layout, const uint8_t* bits, int firstRow, int rows, Framebuffer& picture);

// The colour table GetDIBits writes for a depth (none for 24 bits).
[[nodiscard]] std::vector<COLORREF> StandardColorTable(int bitCount);
// Packs picture rows [firstRow, firstRow + rows) (from the bottom) into DIB rows, each colour as
// the nearest entry of `colors` when the depth has a table.
void EncodeDibRows(const Framebuffer& picture, int bitCount, const std::vector<COLORREF>& colors, int firstRow, int rows,
    uint8_t* bits);

// Packed device-dependent rows at a depth: top-down, padded to a word, colours from the standard table.
[[nodiscard]] DibLayout PackedDdbLayout(int width, int height, int bitCount);

// The description of a device-dependent bitmap: monochrome rows of 1 bit, colour rows of 32-bit
// COLORREF values, each padded to a word.
[[nodiscard]] BITMAP DescribeBitmap(const Framebuffer& pixels);

} // namespace platform::gdi
