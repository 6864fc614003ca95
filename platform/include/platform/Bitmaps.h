#pragma once
// Bitmaps, device-independent bitmaps, blits with the ternary raster operations, and icons.
// A device-dependent bitmap is monochrome (1 bit) or in the screen's format (32-bit COLORREF
// pixels). Blitting monochrome onto colour maps 0 bits to the destination's text colour and 1 bits
// to its background colour; colour onto monochrome gives 1 where the source pixel equals the
// source DC's background colour. Source pixels outside the source bitmap leave the destination.

#include "platform/Gdi.h"

// Ternary raster operations: the operation index in bits 16-23, the original's code in the rest.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Stretch modes (all stretch by picking the nearest source pixel).
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;

// DIBs.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;

// The 16-bit layout, with the bits pointer native width.
struct BITMAP {
    SHORT bmType = 0;
    SHORT bmWidth = 0;
    SHORT bmHeight = 0;
    SHORT bmWidthBytes = 0; // even, as the original's rows are word aligned
    BYTE bmPlanes = 0;
    BYTE bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct RGBTRIPLE {
    BYTE rgbtBlue = 0;
    BYTE rgbtGreen = 0;
    BYTE rgbtRed = 0;
};

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // positive: rows stored bottom up
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAPCOREHEADER {
    DWORD bcSize = 12;
    WORD bcWidth = 0;
    WORD bcHeight = 0;
    WORD bcPlanes = 1;
    WORD bcBitCount = 0;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

using LPBITMAP = BITMAP*;
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

// Planes * bits per pixel must be 1 (monochrome) or the screen's format; other depths are
// converted from their packed form when `bits` is given.
[[nodiscard]] HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
[[nodiscard]] HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// In the format of `dc`'s surface: colour for the screen, the selected bitmap's for a memory DC.
[[nodiscard]] HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
[[nodiscard]] HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);
// The packed rows of a device-dependent bitmap (monochrome: 1 bit, screen format: 4 bytes per
// pixel), each row padded to a word; returns the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// A screen-format bitmap (monochrome when the DIB is 1-bit with a black and white table and `dc`
// is monochrome) from a DIB of 1, 4, 8 or 24 bits; the pixels are set when `init` is CBM_INIT.
[[nodiscard]] HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
    const BITMAPINFO* info, UINT usage);
// Reads rows [start, start + lines) of the bitmap, counted from the bottom, as a DIB in the format
// `info` asks (1, 4, 8 or 24 bits; the colour table is written for 1, 4 and 8). With null `bits`
// only fills in the header's size fields and the colour table. Returns the lines copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
    UINT usage);
int SetDIBitsToDevice(HDC dc, int destX, int destY, int width, int height, int srcX, int srcY, UINT startScan,
    UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// A bitmap from an RT_BITMAP resource of the module.
[[nodiscard]] HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, DWORD rop);
// Negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
    int srcHeight, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// Icons: 32x32 images with a transparency mask. Standard icons come with a null instance.
inline LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

// From the module's RT_GROUP_ICON resource, choosing its 32x32 image with the most colours; loading
// the same icon again gives the same handle.
[[nodiscard]] HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// `andBits` and `xorBits` are packed device-dependent rows (see GetBitmapBits) of the given depth.
[[nodiscard]] HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPixel,
    const void* andBits, const void* xorBits);
BOOL DestroyIcon(HICON icon);
// Screen = (screen AND mask) XOR image, with the icon's top-left at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
