// "LED NUMBER", "LED BMP" and "Emboss": which picture shows where, the lamp colours and the unlit
// pattern, and the label's embossed, flat and engraved text.

#include "FadroTestSupport.h"

#include "platform/Profile.h"
#include "platform/Resources.h"

using namespace fadro_test;

namespace {

// Reads the pixels of three display controls back and compares them with resource pictures or
// expected colours. A test makes a control, changes it by message, pumps the queue so that it
// repaints, and then looks at the result. LedNumberTest knows where the digit pictures stand and
// LedBmpTest builds monochrome lamp pictures from a rule, while the label tests count pixels of a
// colour, since the exact letter shapes are not pinned. Black serves both as the background of the
// lamps and as the label's first text colour.
constexpr COLORREF kBlack = RGB(0, 0, 0);

class LedNumberTest : public FadroTest {
protected:
    // The pictures shown, by resource: what stands at the first place and at the second.
    bool Shows(HWND led, LPCSTR first, LPCSTR second, int width, int height)
    {
        const int y = (height - 22) / 2;
        // A picture shown alone keeps the first digit's place and is not centred. In a 60 by 30
        // control the places are x = 15 and x = 31, with y = 4.
        const int x = second ? width / 2 - 13 - 2 : width / 2 - 13 - 2;
        return ShowsPicture(led, first, x, y) && (!second || ShowsPicture(led, second, x + 13 + 3, y));
    }
};

TEST_F(LedNumberTest, TwoDigitsShowLeadingZerosAndOtherNumbersTheErrorPicture)
{
    struct Case {
        int16_t n;
        int first; // resource number, or 0 for the named picture
        int second;
        const char* named;
    };
    // Digit d of the green set is picture 10 + d, so 42 shows 14 and 12. Of the numbers outside 0
    // to 99, -1 has a picture of its own and the others tried share the error picture.
    const Case cases[] = {
        { 0, 10, 10, nullptr },
        { 7, 10, 17, nullptr },
        { 42, 14, 12, nullptr },
        { 99, 19, 19, nullptr },
        { -1, 0, 0, "LENOFF" },
        { 100, 0, 0, "LENERR" },
        { -5, 0, 0, "LENERR" },
    };
    HWND led = Make(kLedNumberClass, "", 0, 10, 10, 60, 30);
    int16_t previous = 0;
    for (const Case& c : cases) {
        // The answer is the number shown before, with its sign, so each case also checks the one
        // ahead of it.
        EXPECT_EQ(SendMessage(led, CM_SETDIGITS, static_cast<WORD>(c.n), 0), previous);
        previous = c.n;
        Pump();
        if (c.named)
            EXPECT_TRUE(Shows(led, c.named, nullptr, 60, 30)) << c.n;
        else
            EXPECT_TRUE(Shows(led, MAKEINTRESOURCE(c.first), MAKEINTRESOURCE(c.second), 60, 30)) << c.n;
    }
}

TEST_F(LedNumberTest, APictureShownAloneLeavesNoOldDigitAtTheSecondPlace)
{
    HWND led = Make(kLedNumberClass, "", 0, 10, 10, 60, 30);
    const int second = 60 / 2 - 13 - 2 + 13 + 3;
    for (const int16_t alone : { int16_t(-1), int16_t(100) }) {
        // Fills both places first, since a digit left behind could not be noticed otherwise.
        SendMessage(led, CM_SETDIGITS, 88, 0);
        Pump();
        ASSERT_TRUE(ShowsPicture(led, MAKEINTRESOURCE(18), second, 4));
        SendMessage(led, CM_SETDIGITS, static_cast<WORD>(alone), 0);
        Pump();
        // The whole 13 by 22 cell of the second digit must be back to the background.
        for (int y = 4; y < 4 + 22; ++y)
            for (int x = second; x < second + 13; ++x)
                ASSERT_EQ(Pixel(led, x, y), kBlack) << alone << " at " << x << "," << y;
    }
}

TEST_F(LedNumberTest, OneDigitStandsCentredAndTenIsAnError)
{
    HWND led = Make(kLedNumberClass, "", LENS_ONEDIGIT, 10, 10, 40, 30);
    // One digit is centred by its own width: (40 - 13) / 2 = 13.
    EXPECT_TRUE(ShowsPicture(led, MAKEINTRESOURCE(10), (40 - 13) / 2, 4));
    SendMessage(led, CM_SETDIGITS, 10, 0);
    Pump();
    EXPECT_TRUE(ShowsPicture(led, "LENERR", (40 - 13) / 2, 4));
}

TEST_F(LedNumberTest, OnlyRedAndGreenChangeTheSet)
{
    HWND led = Make(kLedNumberClass, "", 0, 10, 10, 60, 30);
    // Blue is answered with 1 like the other colours, so the answer does not tell whether the set
    // changed; the pictures do.
    EXPECT_EQ(SendMessage(led, CM_SETTEXTCOLOR, 1, RGB(0, 0, 255)), 1);
    EXPECT_EQ(SendMessage(led, CM_SETTEXTCOLOR, 1, RGB(255, 0, 0)), 1);
    Pump();
    // The red set starts at picture 20, so a red zero is 20 where a green one is 10.
    EXPECT_TRUE(Shows(led, MAKEINTRESOURCE(20), MAKEINTRESOURCE(20), 60, 30));
    EXPECT_EQ(SendMessage(led, CM_SETTEXTCOLOR, 0, RGB(0, 255, 0)), 1);
    // The chosen set is kept in the window style, where green clears the red bit.
    EXPECT_EQ(GetWindowLong(led, GWL_STYLE) & LENS_RED, 0);
    SendMessage(led, CM_SETDIGITS, static_cast<WORD>(-1), 0);
    Pump();
    EXPECT_TRUE(Shows(led, "LENOFF", nullptr, 60, 30));
}

class LedBmpTest : public FadroTest {
protected:
    // A monochrome picture whose black pixels are those `lamp` answers true for.
    static HBITMAP Picture(int w, int h, bool (*lamp)(int, int))
    {
        // Rows are padded to whole words: 8 pixels take 2 bytes and 64 take 8. The bits start at
        // 1, which is white, and the rule's pixels are cleared to black.
        std::vector<BYTE> bits(static_cast<size_t>((w + 15) / 16 * 2 * h), 0xFF);
        const int stride = (w + 15) / 16 * 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (lamp(x, y))
                    bits[static_cast<size_t>(y * stride + x / 8)] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        return CreateBitmap(w, h, 1, 1, bits.data());
    }
};

TEST_F(LedBmpTest, BlackPixelsLightInTheLampColourOnBlack)
{
    HBITMAP bitmap = Picture(8, 4, [](int x, int) { return x < 4; });
    HWND lamp = Make(kLedBmpClass, "", 0, 10, 10, 8, 4);
    // The answer is the bitmap held before, none for a new lamp.
    EXPECT_EQ(SendMessage(lamp, CM_SETBITMAP, static_cast<WORD>(bitmap), 0), 0);
    Pump();
    EXPECT_EQ(Pixel(lamp, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(lamp, 6, 1), kBlack);
    // The answer is the previous state, which shows that a new lamp starts lit.
    EXPECT_EQ(SendMessage(lamp, CM_SETLIGHT, 0, 0), 1);
    Pump();
    // Unlit is the lamp colour at half strength: 255 / 2 = 127.
    EXPECT_EQ(Pixel(lamp, 1, 1), RGB(0, 127, 0));
    // A colour set while the lamp is off is dimmed as well, and shows in full once the light
    // returns.
    SendMessage(lamp, CM_SETTEXTCOLOR, 1, RGB(255, 0, 0));
    Pump();
    EXPECT_EQ(Pixel(lamp, 1, 1), RGB(127, 0, 0));
    EXPECT_EQ(SendMessage(lamp, CM_SETLIGHT, 1, 0), 0);
    Pump();
    EXPECT_EQ(Pixel(lamp, 1, 1), RGB(255, 0, 0));
    DestroyWindow(lamp);
    DeleteObject(bitmap);
}

TEST_F(LedBmpTest, TheUnlitPatternCoversOnlyWholeTilesAfterTheFirst)
{
    // An entirely black picture shows the lamp colour everywhere, so black pixels in the result
    // come from the pattern.
    HBITMAP bitmap = Picture(64, 40, [](int, int) { return true; });
    HWND lamp = Make(kLedBmpClass, "", LEBS_OFFPATTERN, 10, 10, 64, 40);
    SendMessage(lamp, CM_SETBITMAP, static_cast<WORD>(bitmap), 0);
    SendMessage(lamp, CM_SETLIGHT, 0, 0);
    Pump();
    constexpr COLORREF kUnlit = RGB(0, 127, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The pattern repeats every 32 pixels. Two tiles fit across 64, but down 40 there is
            // room for one, so rows 32 to 39 stay uncovered. The tile's black pixels let the unlit
            // colour through.
            const bool covered = y < 32 && PicturePixel("LEBMASK", x % 32, y) != kBlack;
            ASSERT_EQ(Pixel(lamp, x, y), covered ? kBlack : kUnlit) << x << "," << y;
        }
    }
    DestroyWindow(lamp);
    DeleteObject(bitmap);
}

class EmbossTest : public FadroTest { };

TEST_F(EmbossTest, EmbossedFlatAndEngravedTextUseTheirColours)
{
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    HWND label = Make(kEmbossClass, "Volume", 0, 10, 10, 80, 20);
    EXPECT_GT(CountPixels(label, highlight), 0);
    EXPECT_GT(CountPixels(label, kBlack), 0);
    // Setting a text colour also turns the embossing off, so the highlight edge disappears.
    EXPECT_EQ(SendMessage(label, CM_SETTEXTCOLOR, 1, RGB(0, 0, 128)), 1);
    Pump();
    EXPECT_EQ(CountPixels(label, highlight), 0) << "flat from now on";
    EXPECT_GT(CountPixels(label, RGB(0, 0, 128)), 0);
    // A disabled label is engraved even when flat, which brings the highlight back beside the
    // shadow colour.
    EnableWindow(label, FALSE);
    Pump();
    EXPECT_GT(CountPixels(label, highlight), 0);
    EXPECT_GT(CountPixels(label, GetSysColor(COLOR_BTNSHADOW)), 0);
}

TEST_F(EmbossTest, NoEmbossMakesNewLabelsFlat)
{
    // The setting is written before the label exists because it acts on new labels, which then
    // carry the flat style bit.
    ASSERT_TRUE(WritePrivateProfileString("FADRO", "NOEMBOSS", "1", "FADRO.INI"));
    HWND label = Make(kEmbossClass, "Volume", 0, 10, 10, 80, 20);
    EXPECT_NE(GetWindowLong(label, GWL_STYLE) & EMBS_FLAT, 0);
    EXPECT_EQ(CountPixels(label, GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
}

TEST_F(EmbossTest, TheFocusMovesOnToTheNextTabStop)
{
    HWND label = Make(kEmbossClass, "Volume", WS_TABSTOP, 10, 10, 80, 20, 5);
    HWND next = Make(kBitmapButtonClass, "Go", WS_TABSTOP, 10, 40, 40, 24, 6);
    // The label does not keep the focus although it is a tab stop itself; the button has to exist
    // by now to receive it.
    SetFocus(label);
    EXPECT_EQ(GetFocus(), next);
}

} // namespace
