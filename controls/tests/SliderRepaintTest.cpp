// What a fader shows after it was dragged, and after a window over it went away, is what a fresh
// paint of its dialog shows: its parent, which does not clip its children, erases late and must
// not wipe a track that painted ahead of it, nor leave the thumb's old place behind.

#include "FadroTestSupport.h"

#include <functional>
#include <vector>

using namespace fadro_test;

namespace {

class SliderRepaintTest : public FadroTest {
protected:
    void SetUp() override
    {
        FadroTest::SetUp();
        m_dialog = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, HWND(), HMENU(), HINSTANCE(), nullptr);
        m_slider = CreateWindow(kBitmapSliderClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SLBS_VERTICAL, 40, 20, 24, 150,
            m_dialog, HMENU(7), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_slider);
        Pump();
    }

    void TearDown() override
    {
        DestroyWindow(m_dialog);
        FadroTest::TearDown();
    }

    // The screen's pixels round the slider, where its thumb goes beyond it too.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 10; y < 180; ++y)
            for (int x = 20; x < 90; ++x)
                pixels.push_back(Pixel(m_dialog, x, y));
        return pixels;
    }

    std::vector<COLORREF> FreshPaint()
    {
        InvalidateRect(m_dialog, nullptr, TRUE);
        Pump();
        return Pixels();
    }

    void Input(const std::function<void(uint64_t)>& give)
    {
        give(m_desktop.ElapsedMs());
        Run(50);
    }

    HWND m_dialog;
    HWND m_slider;
};

TEST_F(SliderRepaintTest, AfterADragTheFaderLooksFreshlyPainted)
{
    RECT thumb;
    HWND thumbWindow = GetWindow(m_dialog, GW_CHILD);
    GetWindowRect(thumbWindow, &thumb);
    POINT at { (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2 };
    Input([&](uint64_t now) { m_desktop.MouseMove(now, at); });
    Input([&](uint64_t now) { m_desktop.MouseButton(now, VK_LBUTTON, true, at); });
    for (int step = 0; step < 12; ++step) {
        at.y += 7;
        Input([&](uint64_t now) { m_desktop.MouseMove(now, at); });
    }
    Input([&](uint64_t now) { m_desktop.MouseButton(now, VK_LBUTTON, false, at); });
    ASSERT_GT(SendMessage(m_slider, CM_GETPOS, 0, 0), 30) << "the thumb was dragged";
    const std::vector<COLORREF> dragged = Pixels();
    EXPECT_EQ(dragged, FreshPaint());
}

TEST_F(SliderRepaintTest, AfterAWindowOverItClosesTheFaderLooksFreshlyPainted)
{
    SendMessage(m_slider, CM_SETPOS, 40, 0);
    SetFocus(m_slider);
    Pump();
    HWND box = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 150, 150, HWND(), HMENU(),
        HINSTANCE(), nullptr);
    SetFocus(box);
    Pump();
    // The slider takes the focus back, and repaints at once, before its dialog's erase comes.
    DestroyWindow(box);
    SetFocus(m_slider);
    Pump();
    const std::vector<COLORREF> uncovered = Pixels();
    EXPECT_EQ(uncovered, FreshPaint());
}

} // namespace
