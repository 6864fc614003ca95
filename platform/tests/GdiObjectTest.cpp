// Stock objects, selection, descriptions, device capabilities, palettes and icons.

#include "GdiCanvas.h"
#include "platform/Text.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <vector>

using gdi_test::GdiCanvas;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The desktop is a member, so it is built before each test body and outlives every canvas the body
// creates. No test sees objects or modules left by another.
class GdiObjectTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_F(GdiObjectTest, NewDcsHoldTheDefaultObjectsAndSelectReturnsThePrevious)
{
    GdiCanvas canvas(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // SelectObject hands back the object it replaces, and this is how the test learns what a new
    // DC starts with.
    HPEN old = SelectObject(canvas.Dc(), pen);
    EXPECT_EQ(old, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    // Putting the old pen back also takes the new one out of the DC. The deletion below depends on
    // that, because a selected pen cannot be deleted.
    EXPECT_EQ(static_cast<HPEN>(SelectObject(canvas.Dc(), old)), pen);
    HBRUSH brush = SelectObject(canvas.Dc(), GetStockObject(GRAY_BRUSH));
    EXPECT_EQ(brush, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(static_cast<HFONT>(SelectObject(canvas.Dc(), GetStockObject(ANSI_VAR_FONT))),
        static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // A null handle selects nothing and comes back as a null result.
    EXPECT_FALSE(SelectObject(canvas.Dc(), HGDIOBJ {}));
    EXPECT_TRUE(DeleteObject(pen));
    // The first deletion ended the handle, so the second call finds no object and reports failure.
    EXPECT_FALSE(DeleteObject(pen)) << "twice";
}

TEST_F(GdiObjectTest, StockObjectsSurviveDeletion)
{
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success but has no effect: the description read next through
    // the same handle is still complete.
    EXPECT_TRUE(DeleteObject(black));
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(black, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0u);
    EXPECT_FALSE(GetStockObject(9)) << "no stock object 9";
}

TEST_F(GdiObjectTest, DescriptionsOfPensAndBrushes)
{
    HPEN pen = CreatePen(PS_DOT, 1, kGreen);
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lp.lopnColor, kGreen);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    LOGBRUSH lb;
    ASSERT_GT(GetObject(hatch, sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_CROSS);
    // The return value is the number of bytes copied, limited by the size passed in, so a short
    // buffer is not an error.
    EXPECT_EQ(GetObject(pen, 2, &lp), 2) << "no more than asked";
    // Hatch styles are a small fixed range and 9 lies outside it, so no brush is made.
    EXPECT_FALSE(CreateHatchBrush(9, kRed));
    DeleteObject(pen);
    DeleteObject(hatch);
}

TEST_F(GdiObjectTest, DeviceCapabilitiesDescribeTheScreen)
{
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(ic);
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 600);
    // Colour depth may be split between planes and bits per pixel, so only the product is checked.
    EXPECT_EQ(GetDeviceCaps(ic, PLANES) * GetDeviceCaps(ic, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
    EXPECT_TRUE(GetDeviceCaps(ic, RASTERCAPS) & RC_BITBLT);
    EXPECT_EQ(SetPixel(ic, 0, 0, kRed), CLR_INVALID) << "an information context draws nothing";
    DeleteDC(ic);
    EXPECT_FALSE(CreateIC("PRINTER", nullptr, nullptr, nullptr));
}

// This is a plain TEST because the fixture would already have built a desktop with default
// options. The options have to be filled in before the desktop is constructed.
TEST(GdiObjectDisplayTest, AMonochromeDisplayCanBeConfigured)
{
    platform::testing::TestDesktopOptions options;
    options.screenWidth = 640;
    options.screenHeight = 480;
    options.screenBitsPixel = 1;
    platform::testing::TestDesktop desktop(options);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 640);
    // One bit per pixel gives a product below 4, which callers can use to recognise a display
    // without colours.
    EXPECT_LT(GetDeviceCaps(ic, PLANES) * GetDeviceCaps(ic, BITSPIXEL), 4);
    EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), 2);
    DeleteDC(ic);
}

TEST_F(GdiObjectTest, MonochromeSurfacesShowTheNearestOfBlackAndWhite)
{
    GdiCanvas mono(2, 1, 0, true);
    // SetPixel returns the colour that was really stored. Grey 200 is 55 away from white and 200
    // away from black, so it becomes white, while the dark blue below becomes black.
    EXPECT_EQ(SetPixel(mono.Dc(), 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(mono.Dc(), 1, 0, RGB(0, 0, 128)), 0u);
    EXPECT_EQ(GetNearestColor(mono.Dc(), RGB(250, 250, 10)), kWhite);
}

TEST_F(GdiObjectTest, PalettesResolveIndexesAndFindNearestEntries)
{
    // LOGPALETTE ends in an array of one entry. The member placed directly after it provides the
    // memory for the second, so CreatePalette can read two entries in a row from the header's
    // address.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } table;
    table.header.palNumEntries = 2;
    table.header.palPalEntry[0] = PALETTEENTRY { 255, 0, 0, 0 };
    table.more[0] = PALETTEENTRY { 0, 255, 0, 0 };
    HPALETTE palette = CreatePalette(&table.header);
    ASSERT_TRUE(palette);
    // Against entry 1 the differences are 10 in red and 15 in green; against entry 0 they are 245
    // and 240. Entry 1 is therefore the nearest.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 240, 0)), 1u);
    GdiCanvas canvas(1, 1);
    HPALETTE old = SelectPalette(canvas.Dc(), palette, FALSE);
    EXPECT_EQ(old, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    // The result counts entries whose mapping changed, and here there are none.
    EXPECT_EQ(RealizePalette(canvas.Dc()), 0u);
    // PALETTEINDEX carries an entry number instead of a colour. It is looked up in the palette
    // selected into this DC, so 1 becomes green.
    SetPixel(canvas.Dc(), 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(canvas.At(0, 0), kGreen);
    // The palette leaves the DC before it is deleted at the end of the test.
    SelectPalette(canvas.Dc(), old, FALSE);
    PALETTEENTRY entries[2];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[1].peGreen, 255);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(GdiObjectTest, StandardIconsLoadOnceAndDrawThroughTheirMask)
{
    HICON question = LoadIcon({}, IDI_QUESTION);
    ASSERT_TRUE(question);
    // A second load returns the same handle, so the icon is shared between its users.
    EXPECT_EQ(LoadIcon({}, IDI_QUESTION), question);
    for (LPCSTR id : { IDI_APPLICATION, IDI_HAND, IDI_EXCLAMATION, IDI_ASTERISK })
        EXPECT_TRUE(LoadIcon({}, id));
    EXPECT_FALSE(LoadIcon({}, MAKEINTRESOURCE(1)));
    GdiCanvas canvas(40, 40, kGreen);
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 4, 4, question));
    // Drawn at 4,4, a 32x32 icon covers 4 to 35 in both directions. This point is its bottom left
    // corner, and x = 3 is the first column outside it.
    EXPECT_EQ(canvas.At(4, 35), kGreen) << "a transparent corner keeps the background";
    EXPECT_EQ(canvas.At(3, 20), kGreen) << "left of the icon untouched";
    // 1600 pixels less 200 is 1400, so more than 200 pixels must have lost the background colour.
    EXPECT_LT(canvas.Count(kGreen), 40 * 40 - 200) << "the balloon covers much of it";
    EXPECT_TRUE(DestroyIcon(question)) << "a loaded icon stays usable";
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 0, 0, question));
}

// A module resource table: an RT_GROUP_ICON "APP" naming one 32x32 two-colour RT_ICON image, number 1,
// whose image is white on its top row and whose mask lets the screen through on its left half.
std::vector<uint8_t> IconResources()
{
    std::vector<uint8_t> image(40, 0);
    const uint8_t header[] = { 40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 1, 0 };
    std::copy(std::begin(header), std::end(header), image.begin());
    image.insert(image.end(), { 0, 0, 0, 0, 255, 255, 255, 0 });
    // Each row takes 4 bytes, 32 pixels at one bit each. The last row stored is the top one on
    // screen, so only row 31 is set.
    for (int row = 0; row < 32; ++row) // image rows, bottom up
        image.insert(image.end(), 4, row == 31 ? 0xFF : 0x00);
    // All mask rows are alike, so their storage order does not matter here. Set bits keep the
    // screen, and they fill the left 16 pixels.
    for (int row = 0; row < 32; ++row) // mask rows
        image.insert(image.end(), { 0xFF, 0xFF, 0x00, 0x00 });
    const std::vector<uint8_t> group = { 0, 0, 1, 0, 1, 0, 32, 32, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0 };
    std::vector<uint8_t> table;
    auto add = [&table](std::initializer_list<uint8_t> typeAndName, const std::vector<uint8_t>& data) {
        table.insert(table.end(), typeAndName);
        table.insert(table.end(), { 0x30, 0x10 });
        // The length is written in four bytes, low byte first. The image holds 40 + 8 + 128 + 128
        // = 304 bytes, which gives 0x30, 0x01, 0, 0.
        const auto size = static_cast<uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            table.push_back(static_cast<uint8_t>(size >> (8 * i)));
        table.insert(table.end(), data.begin(), data.end());
    };
    add({ 0xFF, 0x03, 0x00, 0xFF, 0x01, 0x00 }, image);
    add({ 0xFF, 0x0E, 0x00, 'A', 'P', 'P', 0 }, group);
    return table;
}

TEST_F(GdiObjectTest, IconsLoadFromTheModulesIconGroup)
{
    HINSTANCE module = m_desktop.AddMemoryModule("ICONS", IconResources());
    HICON icon = LoadIcon(module, "APP");
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIcon(module, "app"), icon) << "names ignore case";
    EXPECT_FALSE(LoadIcon(module, "NONE"));
    GdiCanvas canvas(32, 32, kRed);
    DrawIcon(canvas.Dc(), 0, 0, icon);
    // The mask changes at x = 16, so the points at 0 and 20 test one side each. At 20 the image
    // covers the screen: white in row 0, black in row 5.
    EXPECT_EQ(canvas.At(0, 5), kRed) << "masked: the screen shows";
    EXPECT_EQ(canvas.At(20, 0), kWhite) << "the image's top row";
    EXPECT_EQ(canvas.At(20, 5), 0u);
}

TEST_F(GdiObjectTest, CreatedIconsTakePackedMaskAndImage)
{
    // 16x1: mask clear on the left half, image white on the first pixel only.
    const uint8_t mask[2] = { 0x00, 0xFF };
    // The highest bit of a byte is the leftmost pixel, so 0x80 sets only the first of the 16.
    const uint8_t image[2] = { 0x80, 0x00 };
    HICON icon = CreateIcon({}, 16, 1, 1, 1, mask, image);
    ASSERT_TRUE(icon);
    GdiCanvas canvas(16, 1, kRed);
    DrawIcon(canvas.Dc(), 0, 0, icon);
    // Pixel 0 has a clear mask bit and a set image bit and turns white. Pixel 1 has both clear and
    // turns black. Pixel 8 has only its mask bit set and keeps the red background.
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(1, 0), 0u);
    EXPECT_EQ(canvas.At(8, 0), kRed);
    EXPECT_TRUE(DestroyIcon(icon));
    // Unlike a loaded icon, a created one is gone after DestroyIcon, and drawing it fails.
    EXPECT_FALSE(DrawIcon(canvas.Dc(), 0, 0, icon));
}

} // namespace
