// The LED meter "clsVUCtl": how values light its segments, how the peak falls, how its zones divide
// and how a disabled meter looks.

#include "AppTest.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/VuControl.h"

#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/ResourceList.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Gives each test a visible parent window and the meter's pictures, so that a meter can be created
// as a child and really painted. Meters are driven through window messages and examined through
// their bars' levels, peaks and colour indexes.
class VuControlTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so it has to be checked
        // before its window and resources are used.
        if (HasFatalFailure())
            return;
        // The position in this table is the picture's index in the meter; an id of 0 leaves a null
        // handle there.
        const WORD ids[kVuBitmapCount] = { 4609, 4610, 4611, 0, 4613, 4614, 4615, 0, 4853 };
        for (int i = 0; i < kVuBitmapCount; ++i)
            m_bitmaps[i] = ids[i] ? m_resources->AddBitmap(MAKEINTRESOURCE(ids[i])) : HBITMAP();
        ASSERT_TRUE(m_bitmaps[0]);
        MoveWindow(m_mainWindow, 0, 0, 200, 200, TRUE);
        // A child window is not painted while its parent is hidden, and one test reads a pixel
        // back.
        ShowWindow(m_mainWindow, SW_SHOWNORMAL);
    }
    // A vertical meter of the height with the mixer's input range.
    std::unique_ptr<VuControl> Make(int height, uint16_t bars = 1)
    {
        auto meter = std::make_unique<VuControl>(7, m_bitmaps.data(), bars);
        meter->CreateEx(nullptr, "", WS_CHILD | WS_VISIBLE | VUS_VERTICAL, 0, 0, 24, height, m_mainWindow, HMENU(),
            nullptr, 0);
        return meter;
    }
    static void Send(const VuControl& meter, int16_t value)
    {
        // SendMessage returns only after the meter has handled the message, so the address of a
        // parameter is good enough. The 1 picks the first bar, which is Bar(0).
        SendMessage(meter.Window(), UM_SETLEVELS, 1, reinterpret_cast<LPARAM>(&value));
    }

    std::array<HBITMAP, kVuBitmapCount> m_bitmaps {};
};

TEST_F(VuControlTest, ValuesLightSegmentsFromTheBottom)
{
    const auto meter = Make(58);
    ASSERT_TRUE(meter->Window());
    ASSERT_EQ(meter->Bar(0).Count(), 7);
    struct Case {
        int16_t value;
        int16_t level;
    };
    // Values beyond the range of 7 stop at the full bar, and a negative one leaves it dark.
    for (const Case c : { Case { 2, 2 }, Case { 7, 7 }, Case { 8, 7 }, Case { 30, 7 }, Case { -3, 0 } }) {
        Send(*meter, c.value);
        EXPECT_EQ(meter->Bar(0).Level(), c.level) << "value " << c.value;
    }
    Send(*meter, 0);
    Send(*meter, 2);
    const MeterBar& bar = meter->Bar(0);
    // Seven segments have three green ones, so level 2 lights two and leaves one to show the dark
    // colour. A lit index is the dark one plus kVuLit.
    EXPECT_EQ(bar.ColourIndex(1, false), kVuGreenOff + kVuLit);
    EXPECT_EQ(bar.ColourIndex(2, false), kVuGreenOff + kVuLit);
    EXPECT_EQ(bar.ColourIndex(3, false), kVuGreenOff) << "the third green segment stays dark";
}

TEST_F(VuControlTest, AfterAFullBarZerosLetThePeakSinkOneSegmentAtATime)
{
    const auto meter = Make(58);
    Send(*meter, 7);
    std::vector<int16_t> peaks;
    for (int i = 0; i < 7; ++i) {
        // The level drops to 0 with the first message while the peak gives up one segment per
        // message, so seven zeros bring it from 7 to 0.
        Send(*meter, 0);
        EXPECT_EQ(meter->Bar(0).Level(), 0);
        peaks.push_back(meter->Bar(0).Peak());
    }
    EXPECT_EQ(peaks, (std::vector<int16_t> { 6, 5, 4, 3, 2, 1, 0 }));
    Send(*meter, 5);
    EXPECT_EQ(meter->Bar(0).Peak(), 5) << "a rising level carries the peak up at once";
}

TEST_F(VuControlTest, ZonesSplitTheSegmentsInThirdsWithTheRestToGreenThenYellow)
{
    struct Case {
        int segments;
        std::array<int16_t, 3> zones; // green, yellow, red
    };
    // 7 segments make thirds of 2 with 1 over, which goes to green; 8 leave 2 over, one each for
    // green and yellow.
    for (const Case c : { Case { 6, { 2, 2, 2 } }, Case { 7, { 3, 2, 2 } }, Case { 8, { 3, 3, 2 } } }) {
        // Eight pixels go to a segment and the 3 extra do not make another: 51, 59 and 67 pixels
        // give 6, 7 and 8.
        const auto meter = Make(c.segments * 8 + 3);
        const MeterBar& bar = meter->Bar(0);
        ASSERT_EQ(bar.Count(), c.segments);
        EXPECT_EQ((std::array<int16_t, 3> { bar.Zone(0), bar.Zone(1), bar.Zone(2) }), c.zones) << c.segments;
        EXPECT_EQ(bar.ColourIndex(c.segments, false), kVuRedOff);
    }
}

TEST_F(VuControlTest, ADisabledMeterShowsItsDisabledPictureInEverySegment)
{
    const auto meter = Make(58);
    // The bar is filled first, so that the level of 0 below can only come from disabling.
    Send(*meter, 7);
    EnableWindow(meter->Window(), FALSE);
    EXPECT_EQ(meter->Bar(0).Level(), 0) << "disabling darkens the bar";
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(meter->Bar(0).ColourIndex(n, true), kVuDisabled);
    // Paints what is still pending now; otherwise the pixel could be read before the disabled
    // picture is drawn.
    UpdateWindow(meter->Window());
    const HDC dc = GetDC(meter->Window());
    // Half of the 24-pixel width, near the top edge and so in the uppermost segment.
    const COLORREF centre = GetPixel(dc, 12, 4);
    ReleaseDC(meter->Window(), dc);
    EXPECT_EQ(centre, RGB(112, 112, 112)) << "the grey of the disabled picture";
}

TEST_F(VuControlTest, WParamZeroReadsOneValuePerBarAndNReadsBarNOnly)
{
    const auto meter = Make(58, 2);
    const int16_t both[2] = { 3, 5 };
    // With wParam 0 the meter reads as many values as it has bars, so the array must hold at least
    // two here.
    SendMessage(meter->Window(), UM_SETLEVELS, 0, reinterpret_cast<LPARAM>(both));
    EXPECT_EQ(meter->Bar(0).Level(), 3);
    EXPECT_EQ(meter->Bar(1).Level(), 5);
    const int16_t one = 1;
    SendMessage(meter->Window(), UM_SETLEVELS, 1, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(meter->Bar(0).Level(), 1);
    EXPECT_EQ(meter->Bar(1).Level(), 5);
    // Bars are numbered from 1 in wParam, so 3 is past the end of a two-bar meter; the value 1
    // would show if it reached Bar(1).
    SendMessage(meter->Window(), UM_SETLEVELS, 3, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(meter->Bar(1).Level(), 5) << "a bar it does not have changes nothing";
}

} // namespace
