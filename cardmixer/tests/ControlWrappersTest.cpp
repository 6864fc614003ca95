// The wrappers: a slider upside down, on/off by the control's class, and ids the panel lacks.

#include "PanelFixture.h"

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

class ControlWrappersTest : public PanelFixture { };

// The control counts from the top, so position and value add up to 99: value 30 sits at position
// 69, and position 90 reads as 9.
TEST_F(ControlWrappersTest, ASliderShowsNinetyNineAtTheTop)
{
    AddSlider(500);
    SliderControl slider(m_panel, 500);
    EXPECT_EQ(SendDlgItemMessage(m_panel, 500, CM_GETPOS, 0, 0), 0) << "a new slider shows value 99";
    EXPECT_EQ(SendDlgItemMessage(m_panel, 500, CM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(0, 99)));
    slider.Set(30);
    EXPECT_EQ(SendDlgItemMessage(m_panel, 500, CM_GETPOS, 0, 0), 69);
    SendDlgItemMessage(m_panel, 500, CM_SETPOS, 90, 0);
    EXPECT_EQ(slider.Get(), 9);
}

struct StateCase {
    const char* className;
    UINT readMessage;
};

// Any value above 0 counts as on, not just 99. The control is also asked directly with its class's
// own message, since the wrapper's answer alone would not show that the control changed.
TEST_F(ControlWrappersTest, AStateButtonIsOnForEveryPositiveValueWhateverItsClass)
{
    const StateCase classes[] = { { kChkClass, CM_GETSTATE }, { kSwiClass, CM_GETSTATE }, { kBitmapButtonClass, CM_GETLATCH } };
    const std::pair<int16_t, bool> values[] = { { 1, true }, { 99, true }, { 0, false }, { -5, false }, { 200, true } };
    int id = 600;
    for (const StateCase& c : classes) {
        // Each class gets a fresh id, starting at 601, so the controls do not collide.
        AddControl(c.className, ++id);
        StateButton button(m_panel, id);
        for (auto [value, on] : values) {
            button.Set(value);
            EXPECT_EQ(button.Get(), on ? kOn : kOff) << c.className << " " << value;
            EXPECT_EQ(SendDlgItemMessage(m_panel, id, c.readMessage, 0, 0) != 0, on) << c.className << " " << value;
        }
    }
}

TEST_F(ControlWrappersTest, AnIdThePanelLacksGivesAWrapperThatDoesNothing)
{
    SliderControl slider(m_panel, 999);
    StateButton button(m_panel, 998);
    BitmapButtonControl plain(m_panel, 997);
    EXPECT_FALSE(slider.window);
    slider.Set(20);
    // Without a window the position reads as 0, which the upside-down scale turns into 99. The
    // button still answers on, from the state it keeps itself.
    EXPECT_EQ(slider.Get(), 99);
    button.Set(50);
    EXPECT_EQ(button.Get(), kOn);
    EXPECT_EQ(plain.Get(), 0);
    EXPECT_EQ(SendToControl(slider.window, CM_GETPOS, 0, 0), 0);
}

} // namespace
