// The LED meter: values scaled to lit segments, zones, the peak's fall, what a new value repaints,
// and the meter window reading its values.

#include "LedMeter.h"

#include "controls/FadroImports.h"

#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

namespace {

// Builds a look without setting green and yellow, which leaves the bar to work out its own zones;
// tests that want fixed zones fill them in afterwards.
MeterBarLook DrawnLook(int16_t maxInput, int segments, bool peak)
{
    MeterBarLook look;
    look.maxInput = maxInput;
    look.segments = segments;
    look.gapA = 2;
    look.gapB = 1;
    look.peakHold = peak;
    return look;
}

// Eighty pixels over eight segments gives a pitch of 10, which keeps the expected positions whole
// numbers.
constexpr RECT kVertical { 0, 0, 10, 80 };

struct ScaleCase {
    int16_t maxInput;
    int segments;
    int16_t value;
    // The number of segments expected to light, counted from segment 1.
    int lit;
};

class ScaleTest : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(ScaleTest, AValueLightsItsShareOfTheSegmentsAndNoMore)
{
    const ScaleCase& c = GetParam();
    MeterBar bar(kVertical, true, DrawnLook(c.maxInput, c.segments, false));
    bar.SetValue(c.value);
    EXPECT_EQ(bar.Level(), c.lit);
    // With peak hold off, nothing above the level may be lit, so each segment is checked and not
    // just the count.
    for (int n = 1; n <= bar.SegmentCount(); ++n)
        EXPECT_EQ(bar.IsLit(n), n <= c.lit) << "segment " << n;
}

// Shares round down: 5 of 10 on 9 segments is 4.5 and lights 4. Inputs above the maximum are held
// at full scale, as 30 of 10 lights 9 and 12 of 8 lights 8.
INSTANTIATE_TEST_SUITE_P(WaveAndMidi, ScaleTest,
    ::testing::Values(ScaleCase { 10, 9, 10, 9 }, ScaleCase { 10, 9, 5, 4 }, ScaleCase { 10, 9, 0, 0 },
        ScaleCase { 10, 9, 30, 9 }, ScaleCase { 8, 8, 8, 8 }, ScaleCase { 8, 8, 12, 8 }, ScaleCase { 8, 8, 1, 1 }));

TEST(MeterBarTest, ZonesSplitByThirdsOrAsGiven)
{
    MeterBar eight(kVertical, true, DrawnLook(8, 8, false));
    // Eight segments do not divide by three, so the lower two zones take 3 each and red gets the
    // remaining 2.
    EXPECT_EQ(eight.Green(), 3);
    EXPECT_EQ(eight.Yellow(), 3);
    EXPECT_EQ(eight.Red(), 2);
    MeterBar nine(kVertical, true, DrawnLook(10, 9, false));
    EXPECT_EQ(nine.Green(), 3);
    EXPECT_EQ(nine.Red(), 3);
    MeterBarLook given = DrawnLook(10, 9, false);
    given.green = 5;
    given.yellow = 2;
    MeterBar wave(kVertical, true, given);
    EXPECT_EQ(wave.Green(), 5);
    EXPECT_EQ(wave.Yellow(), 2);
    EXPECT_EQ(wave.Red(), 2);
    // The index runs downward with height: segments 1 to 5 are green with index 2, 6 and 7 yellow
    // with 1, and 8 and 9 red with 0.
    EXPECT_EQ(wave.ColourIndex(5), 2);
    EXPECT_EQ(wave.ColourIndex(6), 1);
    EXPECT_EQ(wave.ColourIndex(8), 0);
}

TEST(MeterBarTest, DrawnSegmentsShareTheBarsHeight)
{
    MeterBar bar(kVertical, true, DrawnLook(8, 8, false));
    // The gaps come off each segment: the width is 10 - 2 = 8, and the height is the pitch of 10
    // less 1, which is 9.
    EXPECT_EQ(bar.SegmentWidth(), 8);
    EXPECT_EQ(bar.SegmentHeight(), 9);
    EXPECT_EQ(bar.SegmentRect(1).top, 70) << "segment 1 is at the bottom";
    EXPECT_EQ(bar.SegmentRect(8).top, 0);
}

TEST(MeterBarTest, ThePeakStaysThenSinksAThirtyFirstOfItsDistanceAtEachValue)
{
    MeterBar bar(kVertical, true, DrawnLook(8, 8, true));
    bar.SetValue(8);
    EXPECT_EQ(bar.Peak(), 8);
    std::vector<int> peaks;
    for (int i = 0; i < 4; ++i) {
        bar.SetValue(0);
        peaks.push_back(bar.Peak());
    }
    EXPECT_EQ(bar.Level(), 0) << "the level drops at once";
    // (30 * 8 + 4 + 0) / 31 = 7, then (210 + 3) / 31 = 6, ...
    EXPECT_EQ(peaks, (std::vector<int> { 7, 6, 5, 4 }));
    // The level is 0 and the peak 4, so a single segment shows, with the ones beneath it dark.
    EXPECT_TRUE(bar.IsLit(4)) << "the peak segment is lit";
    EXPECT_FALSE(bar.IsLit(3));
}

TEST(MeterBarTest, ANewValueRepaintsTheSegmentsBetweenOldAndNewAndAnEqualOneNothing)
{
    MeterBar bar(kVertical, true, DrawnLook(8, 8, false));
    MeterBar::Change change = bar.SetValue(6);
    // The low end is exclusive: 0 to 6 covers segments 1 to 6, and the later drop from 6 to 2
    // covers segments 3 to 6. A high of 0 means nothing needs painting.
    EXPECT_EQ(change.low, 0);
    EXPECT_EQ(change.high, 6);
    change = bar.SetValue(2);
    EXPECT_EQ(change.low, 2);
    EXPECT_EQ(change.high, 6);
    EXPECT_EQ(bar.SetValue(2).high, 0);

    MeterBar peaked(kVertical, true, DrawnLook(8, 8, true));
    peaked.SetValue(8);
    peaked.SetValue(0);
    // The level is already 0 here, but the peak moves from 7 to 6, so an equal value cannot skip
    // painting while a peak is falling.
    EXPECT_NE(peaked.SetValue(0).high, 0) << "a falling peak still repaints";
}

class LedMeterWindowTest : public ::testing::Test {
protected:
    LedMeterWindowTest()
    {
        HINSTANCE fadro = LoadLibrary("FADRO");
        // A module handle above 32 means the load succeeded, and the imports are bound only then.
        // The meter's window class is registered after that, before any test creates a meter.
        EXPECT_TRUE(fadro.value > 32 && BindFadroImports(fadro));
        RegisterObjectClass(kMeterClassName, 0, HICON(), HCURSOR(), HBRUSH(), nullptr, 0, 0);
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "MeterTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "MeterTestPanel", "", WS_OVERLAPPED, 0, 0, 300, 200, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    // Runs before the members are destroyed, so m_desktop still exists when the panel goes.
    ~LedMeterWindowTest() override { DestroyWindow(m_panel); }

    platform::testing::TestDesktop m_desktop;
    HWND m_panel;
};

TEST_F(LedMeterWindowTest, SixteenValuesFeedAllBarsAndABarNumberFeedsOnlyThatBar)
{
    LedMeter meter(8, nullptr, 16, 8, 2, 1, 0, 0);
    ASSERT_TRUE(meter.Create("", WS_CHILD | WS_VISIBLE | LMS_VERTICAL | LMS_PEAK, 0, 0, 160, 80, m_panel, 1, nullptr));
    ASSERT_EQ(meter.BarCount(), 16);
    int16_t levels[16];
    // Yields 0 to 8 and starts over, so neighbouring bars differ and each level from empty to full
    // occurs; with a maximum of 8 on 8 segments, value and level are equal.
    for (int i = 0; i < 16; ++i)
        levels[i] = static_cast<int16_t>(i % 9);
    SendMessage(meter.Window(), UM_SETLEVELS, 0, reinterpret_cast<LPARAM>(levels));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(meter.Bar(i).Level(), i % 9);
    const int16_t one = 8;
    // A wParam of 0 means the pointer leads to values for all bars, while any other number picks
    // one bar counted from 1. So 2 changes Bar(1), and Bar(2) keeps its earlier level of 2.
    SendMessage(meter.Window(), UM_SETLEVELS, 2, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(meter.Bar(1).Level(), 8);
    EXPECT_EQ(meter.Bar(2).Level(), 2);
    // Bar number 17 lies just past the sixteen bars; the reset follows at once, so the checks
    // below see only the cleared state.
    SendMessage(meter.Window(), UM_SETLEVELS, 17, reinterpret_cast<LPARAM>(&one));
    SendMessage(meter.Window(), UM_RESETLEVELS, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(meter.Bar(i).Level(), 0);
        // A reset clears the peak immediately, where a value of 0 would let it sink step by step.
        EXPECT_EQ(meter.Bar(i).Peak(), 0);
    }
}

TEST_F(LedMeterWindowTest, TheWaveMeterReadsTheFirstTwoOfSixteenValues)
{
    LedMeter meter(10, nullptr, 2, 9, 3, 4, 5, 2);
    ASSERT_TRUE(meter.Create("", WS_CHILD | WS_VISIBLE, 0, 0, 100, 28, m_panel, 1, nullptr));
    ASSERT_EQ(meter.BarCount(), 2);
    // The 9s after the first two values must not reach the bars: 10 lights all 9 segments and 5
    // lights 4.
    const int16_t levels[16] = { 10, 5, 9, 9 };
    SendMessage(meter.Window(), UM_SETLEVELS, 0, reinterpret_cast<LPARAM>(levels));
    EXPECT_EQ(meter.Bar(0).Level(), 9);
    EXPECT_EQ(meter.Bar(1).Level(), 4);
    // Without LMS_VERTICAL the bars are stacked, and a height of 28 shared by two gives a pitch of
    // 14.
    EXPECT_EQ(meter.Bar(1).Rect().top, 14) << "the second bar lies a bar and a gap below";
}

} // namespace
