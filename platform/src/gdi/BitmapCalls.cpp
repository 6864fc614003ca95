// Device-dependent and device-independent bitmaps, and blits from DIBs.

#include "gdi/Blit.h"
#include "gdi/Dib.h"
#include "gdi/GdiState.h"
#include "platform/Resources.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace platform::gdi;

HBITMAP AddBitmap(Framebuffer pixels) { return HBITMAP(GdiState::Instance().Add(BitmapObject { std::move(pixels), {} })); }

BitmapObject* FindBitmap(HBITMAP bitmap) { return GdiState::Instance().FindAs<BitmapObject>(bitmap.value); }

bool SurfaceIsMono(HDC hdc)
{
    const DeviceContext* dc = FindDc(hdc);
    return dc && dc->Monochrome();
}


// Colour bitmaps keep their pixels in the packed form as they are.
void CopyColourRows(Framebuffer& pixels, const uint8_t* bits, size_t size)
{
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const size_t at = (static_cast<size_t>(y) * pixels.Width() + x) * 4;
            if (at + 4 > size)
                return;
            pixels.Set(x, y, (bits[at] | (bits[at + 1] << 8) | (bits[at + 2] << 16)));
        }
}

bool IsBlackAndWhite(const DibLayout& layout)
{
    return layout.bitCount == 1 && layout.colors.size() == 2 && layout.colors[0] == 0 && layout.colors[1] == 0xFFFFFF;
}

// Fills in the header GetDIBits reports for a bitmap at the depth asked (24 when none is).
void DescribeDib(const Framebuffer& pixels, BITMAPINFOHEADER& header)
{
    if (header.biBitCount != 1 && header.biBitCount != 4 && header.biBitCount != 8)
        header.biBitCount = 24;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = pixels.Width();
    header.biHeight = pixels.Height();
    header.biPlanes = 1;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(RowBytes(pixels.Width(), header.biBitCount, 4) * pixels.Height());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

// The DIB's pixels as a colour picture; rows outside [firstRow, firstRow + rows) stay black.
std::optional<Framebuffer> DecodeDib(
    const DeviceContext& dc, const void* bits, const BITMAPINFO* info, UINT usage, int firstRow, int rows)
{
    std::string error;
    const auto layout = ReadDibLayout(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), usage, &dc, error);
    if (!layout || !bits)
        return std::nullopt;
    Framebuffer picture(layout->width, layout->height, false, 0);
    DecodeDibRows(*layout, static_cast<const uint8_t*>(bits), firstRow, rows, picture);
    return picture;
}

// Blits part of a DIB, whose y coordinates count from the bottom, onto a DC.
int BlitDib(HDC hdc, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, int firstRow, int rows)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return 0;
    const std::optional<Framebuffer> picture = DecodeDib(*dc, bits, info, usage, firstRow, rows);
    if (!picture)
        return 0;
    const SurfaceArea to = ToSurfaceArea(*dc, destX, destY, destWidth, destHeight);
    const int top = picture->Height() - srcY - srcHeight;
    const RECT from = Normalized(RECT { srcX, top, srcX + srcWidth, top + srcHeight });
    const BlitSource source { &*picture, 0xFFFFFF, from, (srcWidth < 0) != to.flippedX, (srcHeight < 0) != to.flippedY };
    Blit(*dc, to.rect, &source, rop);
    return rows;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF)
        return {};
    const int depth = static_cast<int>(planes) * static_cast<int>(bitsPerPixel);
    Framebuffer pixels(width, height, depth == 1, 0);
    const auto* data = static_cast<const uint8_t*>(bits);
    if (data && depth == 32)
        CopyColourRows(pixels, data, static_cast<size_t>(width) * height * 4);
    else if (data && (depth == 1 || depth == 4 || depth == 8 || depth == 24))
        DecodeDibRows(PackedDdbLayout(width, height, depth), data, 0, height, pixels);
    return AddBitmap(std::move(pixels));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return {};
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!FindDc(dc))
        return {};
    if (width == 0 || height == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    return CreateBitmap(width, height, 1, SurfaceIsMono(dc) ? 1 : 32, nullptr);
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    const BitmapObject* object = FindBitmap(bitmap);
    if (!object || !bits || size <= 0)
        return 0;
    const Framebuffer& pixels = object->pixels;
    const BITMAP bm = DescribeBitmap(pixels);
    std::vector<uint8_t> packed(static_cast<size_t>(bm.bmWidthBytes) * pixels.Height(), 0);
    for (int y = 0; y < pixels.Height(); ++y) {
        uint8_t* row = packed.data() + static_cast<size_t>(y) * bm.bmWidthBytes;
        for (int x = 0; x < pixels.Width(); ++x) {
            const COLORREF c = pixels.At(x, y);
            if (pixels.Monochrome()) {
                if (c)
                    row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
            } else {
                std::memcpy(row + x * 4, &c, 4);
            }
        }
    }
    const size_t n = std::min(packed.size(), static_cast<size_t>(size));
    std::memcpy(bits, packed.data(), n);
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObject* object = FindBitmap(bitmap);
    if (!object || !bits)
        return 0;
    Framebuffer& pixels = object->pixels;
    const BITMAP bm = DescribeBitmap(pixels);
    const int rows = std::min(pixels.Height(), static_cast<int>(size / static_cast<DWORD>(bm.bmWidthBytes)));
    const auto* data = static_cast<const uint8_t*>(bits);
    if (pixels.Monochrome())
        DecodeDibRows(PackedDdbLayout(pixels.Width(), pixels.Height(), 1), data, 0, rows, pixels);
    else
        CopyColourRows(pixels, data, static_cast<size_t>(rows) * bm.bmWidthBytes);
    pixels.MarkDirty(pixels.Bounds());
    return static_cast<LONG>(rows * bm.bmWidthBytes);
}

HBITMAP CreateDIBitmap(
    HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return {};
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = CreateBitmap(header->biWidth, height, 1, SurfaceIsMono(dc) ? 1 : 32, nullptr);
    if (bitmap && (init & CBM_INIT) && SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return {};
    }
    return bitmap;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    const BitmapObject* object = FindBitmap(bitmap);
    if (!FindDc(hdc) || !object || !info)
        return 0;
    const Framebuffer& pixels = object->pixels;
    BITMAPINFOHEADER& header = info->bmiHeader;
    DescribeDib(pixels, header);
    const std::vector<COLORREF> colors = StandardColorTable(header.biBitCount);
    for (size_t i = 0; i < colors.size(); ++i)
        info->bmiColors[i] = RGBQUAD { GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0 };
    if (!bits)
        return pixels.Height();
    const int first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(pixels.Height())));
    const int count = std::min(static_cast<int>(lines), pixels.Height() - first);
    EncodeDibRows(pixels, header.biBitCount, colors, first, count, static_cast<uint8_t*>(bits));
    return count;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    BitmapObject* object = FindBitmap(bitmap);
    const DeviceContext* dc = FindDc(hdc);
    if (!object || !bits)
        return 0;
    std::string error;
    const auto layout = ReadDibLayout(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), usage, dc, error);
    if (!layout)
        return 0;
    const int first = static_cast<int>(std::min<UINT>(start, static_cast<UINT>(layout->height)));
    const int count = std::min(static_cast<int>(lines), layout->height - first);
    DecodeDibRows(*layout, static_cast<const uint8_t*>(bits), first, count, object->pixels);
    object->pixels.MarkDirty(object->pixels.Bounds());
    return count;
}

int SetDIBitsToDevice(HDC dc, int destX, int destY, int width, int height, int srcX, int srcY, UINT startScan,
    UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    return BlitDib(dc, destX, destY, width, height, srcX, srcY, width, height, bits, info, usage, SRCCOPY,
        static_cast<int>(startScan), static_cast<int>(scanLines));
}

int StretchDIBits(HDC dc, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!info)
        return 0;
    const LONG height = info->bmiHeader.biHeight;
    const int rows = static_cast<int>(height < 0 ? -height : height);
    return BlitDib(dc, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, bits, info, usage, rop,
        0, rows);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    const size_t size = SizeofResource(instance, found);
    HBITMAP bitmap;
    std::string error;
    if (const auto layout = ReadDibLayout(data, size, DIB_RGB_COLORS, nullptr, error)) {
        if (layout->headerBytes + layout->ImageBytes() <= size) {
            Framebuffer pixels(layout->width, layout->height, IsBlackAndWhite(*layout), 0);
            DecodeDibRows(*layout, data + layout->headerBytes, 0, layout->height, pixels);
            bitmap = AddBitmap(std::move(pixels));
        } else {
            error = "bitmap bits truncated";
        }
    }
    if (!bitmap)
        std::fprintf(stderr, "LoadBitmap: %s\n", error.c_str());
    UnlockResource(loaded);
    FreeResource(loaded);
    return bitmap;
}
