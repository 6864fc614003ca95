// Device-independent bitmaps in and out, DIB blits, and bitmaps loaded from resources.

#include "GdiCanvas.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using gdi_test::GdiCanvas;

namespace {

// Builds small device-independent bitmaps in memory, passes them to the DIB and resource calls,
// and checks single pixels of what comes back. MakeDib lays header, colour table and rows end to
// end; the tests hand that block over through Info and Bits, or whole, wrapped by BitmapResource
// as a module's data. Bitmaps are read back through PixelOf and blits through a GdiCanvas. The
// rows are stored bottom first while device contexts count y from the top, so most expectations
// turn on that flip.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A DIB header, colour table and bits in one block, as a resource or a program holds one.
struct Dib {
    std::vector<uint8_t> bytes;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const uint8_t* Bits() const { return bytes.data() + headerBytes; }
    // Offset of the pixel rows: 40 bytes of header plus 4 for each colour, so 52 with three
    // colours.
    size_t headerBytes = 0;
};

// The rows are copied as given, so the caller must already have padded each to 4 bytes and put the
// bottom one first.
Dib MakeDib(int width, int height, int bitCount, const std::vector<COLORREF>& colors, const std::vector<uint8_t>& rows)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<WORD>(bitCount);
    // The count lets a table be shorter than the depth allows: an 8-bit DIB here can carry three
    // entries instead of 256.
    h.biClrUsed = static_cast<DWORD>(colors.size());
    Dib dib;
    dib.bytes.resize(sizeof h);
    std::memcpy(dib.bytes.data(), &h, sizeof h);
    // Table entries are stored blue, green, red, reserved, so the colour is taken apart and
    // reordered: kRed becomes 0, 0, 255, 0.
    for (COLORREF c : colors)
        dib.bytes.insert(dib.bytes.end(), { GetBValue(c), GetGValue(c), GetRValue(c), 0 });
    // Must be taken after the colour table and before the rows go in, because Bits() starts at
    // this offset.
    dib.headerBytes = dib.bytes.size();
    dib.bytes.insert(dib.bytes.end(), rows.begin(), rows.end());
    return dib;
}

class BitmapDibTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
    // Declared after the desktop, so the DC is created on a running desktop and deleted before
    // that desktop ends.
    HDC m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ~BitmapDibTest() override { DeleteDC(m_screen); }

    // The pixels of a bitmap, read through a memory DC.
    COLORREF PixelOf(HBITMAP bitmap, int x, int y)
    {
        HDC dc = CreateCompatibleDC({});
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF c = GetPixel(dc, x, y);
        // The bitmap has to leave the DC before the DC is deleted, so that the caller can select
        // it again or delete it.
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
};

struct DepthCase {
    int bitCount;
    std::vector<COLORREF> colors;
    // Two rows of 2 pixels, bottom row first, each padded to 4 bytes: bottom = red, blue; top = blue, red.
    std::vector<uint8_t> rows;
};

TEST_F(BitmapDibTest, CreateDIBitmapReadsEveryDepthBottomUp)
{
    // At 1 bit, 0x40 is binary 01000000: the leftmost pixel takes entry 0 (red), the next entry 1
    // (blue). At 4 bits the high half comes first, so 0x12 is entries 1 and 2. At 24 bits each
    // pixel is blue, green, red, and two bytes pad the six.
    const DepthCase cases[] = {
        { 1, { kRed, kBlue }, { 0x40, 0, 0, 0, 0x80, 0, 0, 0 } },
        { 4, { 0, kRed, kBlue }, { 0x12, 0, 0, 0, 0x21, 0, 0, 0 } },
        { 8, { 0, kRed, kBlue }, { 1, 2, 0, 0, 2, 1, 0, 0 } },
        { 24, {}, { 0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0 } },
    };
    for (const DepthCase& c : cases) {
        const Dib dib = MakeDib(2, 2, c.bitCount, c.colors, c.rows);
        HBITMAP bitmap = CreateDIBitmap(m_screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
        ASSERT_TRUE(bitmap) << c.bitCount << " bits";
        EXPECT_EQ(PixelOf(bitmap, 0, 1), kRed) << c.bitCount << " bits, bottom left";
        EXPECT_EQ(PixelOf(bitmap, 1, 1), kBlue) << c.bitCount << " bits";
        EXPECT_EQ(PixelOf(bitmap, 0, 0), kBlue) << c.bitCount << " bits, top left";
        EXPECT_EQ(PixelOf(bitmap, 1, 0), kRed) << c.bitCount << " bits";
        DeleteObject(bitmap);
    }
}

TEST_F(BitmapDibTest, GetDIBitsWritesTheRowsItWasGiven)
{
    for (int bitCount : { 1, 4, 8, 24 }) {
        // A width of 3 makes the padding matter: at 24 bits a row is 9 bytes, stored as 12.
        GdiCanvas canvas(3, 2, 0);
        SetPixel(canvas.Dc(), 0, 1, 0xFFFFFF);
        SetPixel(canvas.Dc(), 2, 0, 0xFFFFFF);
        // Room for the largest colour table, the 256 entries of 8 bits, so one size serves every
        // depth.
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
        bmi->bmiHeader = BITMAPINFOHEADER {};
        bmi->bmiHeader.biBitCount = static_cast<WORD>(bitCount);
        HBITMAP bitmap = canvas.Bitmap();
        // With no buffer the call only completes the header, whose biSizeImage then sizes the
        // buffer for the real read.
        EXPECT_EQ(GetDIBits(m_screen, bitmap, 0, 2, nullptr, bmi, DIB_RGB_COLORS), 2);
        std::vector<uint8_t> bits(bmi->bmiHeader.biSizeImage);
        EXPECT_EQ(GetDIBits(m_screen, bitmap, 0, 2, bits.data(), bmi, DIB_RGB_COLORS), 2) << bitCount;
        HBITMAP copy = CreateDIBitmap(m_screen, &bmi->bmiHeader, CBM_INIT, bits.data(), bmi, DIB_RGB_COLORS);
        ASSERT_TRUE(copy);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(PixelOf(copy, x, y), canvas.At(x, y)) << bitCount << " bits at " << x << "," << y;
        DeleteObject(copy);
    }
}

TEST_F(BitmapDibTest, DibBlitsCountRowsFromTheBottom)
{
    const Dib dib = MakeDib(2, 2, 8, { 0, kRed, kBlue }, { 1, 1, 0, 0, 2, 2, 0, 0 });
    GdiCanvas canvas(4, 4, 0xFFFFFF);
    // The result counts the two rows supplied, not the single row drawn.
    EXPECT_EQ(SetDIBitsToDevice(canvas.Dc(), 1, 1, 2, 1, 0, 0, 0, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.At(1, 1), kRed) << "source row 0 is the bottom row";
    EXPECT_EQ(canvas.At(1, 2), 0xFFFFFFu);
    // Each source pixel covers a 2 by 2 square, so the blue top row fills the upper half.
    StretchDIBits(canvas.Dc(), 0, 0, 4, 4, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(3, 3), kRed);
}

TEST_F(BitmapDibTest, CompressedAndOddDepthDibsAreRefused)
{
    Dib dib = MakeDib(2, 2, 8, { 0 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    reinterpret_cast<BITMAPINFO*>(dib.bytes.data())->bmiHeader.biCompression = BI_RLE8;
    EXPECT_FALSE(CreateDIBitmap(m_screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS));
    // Two 16-bit pixels make 4 bytes a row, so 8 bytes are the right amount and only the depth can
    // be the reason for refusal.
    Dib odd = MakeDib(2, 2, 16, {}, std::vector<uint8_t>(8));
    EXPECT_FALSE(CreateDIBitmap(m_screen, &odd.Info()->bmiHeader, CBM_INIT, odd.Bits(), odd.Info(), DIB_RGB_COLORS));
}

// A compiled resource table holding one RT_BITMAP resource numbered 1.
std::vector<uint8_t> BitmapResource(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> table = { 0xFF, 0x02, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10 };
    const auto size = static_cast<uint32_t>(data.size());
    // The length goes in lowest byte first: 52 bytes become 52, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        table.push_back(static_cast<uint8_t>(size >> (8 * i)));
    table.insert(table.end(), data.begin(), data.end());
    return table;
}

TEST_F(BitmapDibTest, LoadBitmapKeepsBlackAndWhitePicturesMonochrome)
{
    const Dib mono = MakeDib(2, 1, 1, { 0, 0xFFFFFF }, { 0x40, 0, 0, 0 });
    HINSTANCE module = m_desktop.AddMemoryModule("PICTURES", BitmapResource(mono.bytes));
    HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(1));
    ASSERT_TRUE(bitmap);
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0u);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), 0xFFFFFFu);
    DeleteObject(bitmap);
    EXPECT_FALSE(LoadBitmap(module, MAKEINTRESOURCE(2)));
}

TEST_F(BitmapDibTest, LoadBitmapRefusesATruncatedResource)
{
    Dib dib = MakeDib(4, 4, 24, {}, std::vector<uint8_t>(48));
    // Four rows of 12 bytes need 48 and 38 remain. The table records the shortened length, so the
    // loss shows only against the size the header promises.
    dib.bytes.resize(dib.bytes.size() - 10);
    HINSTANCE module = m_desktop.AddMemoryModule("BROKEN", BitmapResource(dib.bytes));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadBitmap(module, MAKEINTRESOURCE(1)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("truncated"), std::string::npos);
}

} // namespace
