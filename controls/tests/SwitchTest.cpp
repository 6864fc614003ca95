// "Chk" and "Swi": presses and releases by mouse and space key with their posted codes, the look
// that moves in and out, the lamp, and the toggle's on-block.

#include "FadroTestSupport.h"

#include "platform/Resources.h"

#include <gmock/gmock.h>

using namespace fadro_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Presses and releases the two switches by mouse messages and keys, then checks the state they
// report, the pixels they draw and the codes they post to the parent. Codes are posted and
// painting waits for the queue, so a Pump stands between an action and the look at its result. One
// fixture serves "Chk", whose contents and lamp shift when it goes in, the other "Swi", whose
// on-block changes colour. The size constants also give the lamp's place, which is reckoned from
// the right edge.
constexpr int kWidth = 80;
constexpr int kHeight = 24;

class SwitchTest : public FadroTest {
protected:
    HWND Chk(WORD style = 0, const char* text = "Solo", int id = 7)
    {
        return Make(kChkClass, text, style, 20, 20, kWidth, kHeight, id);
    }
    static LRESULT State(HWND hwnd) { return SendMessage(hwnd, CM_GETSTATE, 0, 0); }
    // The modifier keys travel with the release, not the press, because the release decides which
    // code is posted.
    void Click(HWND hwnd, WPARAM keys = 0)
    {
        Mouse(hwnd, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
        Mouse(hwnd, WM_LBUTTONUP, 10, 10, keys);
        Pump();
    }
    // The lamp of a default (2-pixel) "Chk" for a look: x = right - 2 (d + 1) + p - 7, y = p + d + 3.
    bool ShowsLamp(HWND chk, LPCSTR lamp, int p) { return ShowsPicture(chk, lamp, kWidth - 6 + p - 7, p + 5); }

    // Reads a patch of 32 by 8 pixels from (8, 8). Shifted by (2, 2) it must equal the patch taken
    // at rest if the contents moved by that much.
    std::vector<COLORREF> Snapshot(HWND hwnd, int dx = 0, int dy = 0)
    {
        std::vector<COLORREF> pixels;
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 40; ++x)
                pixels.push_back(Pixel(hwnd, x + dx, y + dy));
        return pixels;
    }
};

TEST_F(SwitchTest, ALatchingSwitchGoesInAndLightsAtTheReleaseAndComesOutAtTheNext)
{
    HWND chk = Chk();
    // At rest the lamp's corner is (67, 5); pressed in by 2 it is (69, 7).
    EXPECT_TRUE(ShowsLamp(chk, "BMPGROFF", 0));
    Click(chk);
    EXPECT_EQ(State(chk), 1);
    EXPECT_TRUE(ShowsLamp(chk, "BMPGRON", 2));
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED)));
    Click(chk);
    EXPECT_EQ(State(chk), 0);
    EXPECT_TRUE(ShowsLamp(chk, "BMPGROFF", 0));
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED)));
}

TEST_F(SwitchTest, TheLookChangeMovesTheContentsByThePressDepth)
{
    HWND chk = Chk(CHKS_NOLAMP);
    // The focus is given before the picture at rest is taken, so that a focus mark drawn at the
    // press cannot pass for a change of look.
    SetFocus(chk);
    Pump();
    const std::vector<COLORREF> rest = Snapshot(chk);
    Mouse(chk, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Pump();
    EXPECT_EQ(Snapshot(chk, 2, 2), rest);
    // x = 300 is far beyond the 80 pixel width. Releasing there changes no state and posts no
    // code.
    Mouse(chk, WM_MOUSEMOVE, 300, 10, MK_LBUTTON);
    Pump();
    EXPECT_EQ(Snapshot(chk), rest) << "an off switch comes back out when the pointer leaves";
    Mouse(chk, WM_LBUTTONUP, 300, 10);
    Pump();
    EXPECT_EQ(State(chk), 0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SwitchTest, AMomentarySwitchSpringsBackButItsLampToggles)
{
    HWND chk = Chk(CHKS_MOMENTARY | CHKS_RED);
    SetFocus(chk);
    Pump();
    const std::vector<COLORREF> rest = Snapshot(chk);
    Mouse(chk, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Pump();
    EXPECT_EQ(Snapshot(chk, 2, 2), rest);
    Mouse(chk, WM_LBUTTONUP, 10, 10);
    Pump();
    EXPECT_EQ(State(chk), 1);
    // Offset 0, not 2: the face is out again although the state is 1. The lamp alone shows the
    // state of a momentary switch.
    EXPECT_TRUE(ShowsLamp(chk, "BMPRDON", 0));
    Click(chk);
    EXPECT_EQ(State(chk), 0);
    EXPECT_TRUE(ShowsLamp(chk, "BMPRDOFF", 0));
    // Nothing was taken after the first click, so both codes are here.
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED), Posted(7, CN_CLICKED)));
}

TEST_F(SwitchTest, CtrlComesBeforeShiftByMouseAndBySpaceKey)
{
    struct Case {
        bool control;
        bool shift;
        WORD code;
    };
    const Case cases[] = { { true, true, CN_CTRLRELEASED }, { false, true, CN_SHIFTRELEASED },
        { true, false, CN_CTRLRELEASED }, { false, false, CN_CLICKED } };
    HWND chk = Chk();
    for (const Case& c : cases) {
        // Each case releases the switch twice, once by mouse and once by key, so the next one
        // starts with it off again.
        Click(chk, (c.control ? MK_CONTROL : 0) | (c.shift ? MK_SHIFT : 0));
        EXPECT_THAT(Take(), ElementsAre(Posted(7, c.code)));
        const uint64_t now = m_desktop.ElapsedMs();
        // Desktop keys go to the focus window, and here the modifiers are real key presses, not
        // flags in a message.
        SetFocus(chk);
        if (c.control)
            m_desktop.Key(now, VK_CONTROL, true);
        if (c.shift)
            m_desktop.Key(now, VK_SHIFT, true);
        m_desktop.Key(now, VK_SPACE, true);
        m_desktop.Key(now, VK_SPACE, false);
        // Released after the space key, so its release still finds them held. Both go up in every
        // case, which leaves no key down for the next one.
        m_desktop.Key(now, VK_CONTROL, false);
        m_desktop.Key(now, VK_SHIFT, false);
        Pump();
        EXPECT_THAT(Take(), ElementsAre(Posted(7, c.code)));
    }
}

TEST_F(SwitchTest, SetStateChangesTheLookAndLampWithoutNotifying)
{
    HWND chk = Chk(CHKS_BLUE);
    // The answer is the new state: it is 1 although the switch was off before. Setting the same
    // state again is harmless and gives 1 too.
    EXPECT_EQ(SendMessage(chk, CM_SETSTATE, 1, 0), 1);
    Pump();
    EXPECT_TRUE(ShowsLamp(chk, "BMPBUON", 2));
    EXPECT_EQ(SendMessage(chk, CM_SETSTATE, 1, 0), 1);
    EXPECT_EQ(State(chk), 1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SwitchTest, BothLampColourBitsShowNoLamp)
{
    HWND chk = Chk(CHKS_RED | CHKS_BLUE);
    Click(chk);
    // The 9 by 9 pixels from (67, 5), the lamp's corner at rest. The state still changes without a
    // lamp to show it.
    for (int y = 5; y < 14; ++y)
        for (int x = kWidth - 13; x < kWidth - 4; ++x)
            EXPECT_EQ(Pixel(chk, x, y), GetSysColor(COLOR_BTNFACE)) << x << "," << y;
    EXPECT_EQ(State(chk), 1);
}

// Tests for "Swi". The block shrinks by 6 pixels in all on each side, to (6, 6, 9, 9), so (7, 7)
// is its middle pixel.
class ToggleTest : public FadroTest {
protected:
    HWND Swi(WORD style = SWIS_GREEN) { return Make(kSwiClass, "Don't", style, 20, 20, 100, 16); }
    // The on-block: the square (0, 0, 15, 15) shrunk by 2, 3 and 1.
    COLORREF Block(HWND swi) { return Pixel(swi, 7, 7); }
};

TEST_F(ToggleTest, AnOffSwitchShowsTheBlockWhileHeldAndTurnsOnAtTheRelease)
{
    HWND swi = Swi();
    // The colour at rest is kept to show later that switching off restores it exactly.
    const COLORREF off = Block(swi);
    EXPECT_NE(off, RGB(0, 255, 0));
    Mouse(swi, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Pump();
    // The block lights during the press, while the code is posted only at the release.
    EXPECT_EQ(Block(swi), RGB(0, 255, 0));
    Mouse(swi, WM_LBUTTONUP, 5, 5);
    Pump();
    EXPECT_EQ(SendMessage(swi, CM_GETSTATE, 0, 0), 1);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED)));

    Mouse(swi, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Pump();
    EXPECT_EQ(Block(swi), RGB(0, 255, 0)) << "an on switch shows no change while held";
    Mouse(swi, WM_LBUTTONUP, 5, 5);
    Pump();
    EXPECT_EQ(Block(swi), off);
    EXPECT_EQ(SendMessage(swi, CM_GETSTATE, 0, 0), 0);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED)));
}

TEST_F(ToggleTest, TheBlockColourFollowsTheStyleAndSetStateIsSilent)
{
    struct Case {
        WORD style;
        COLORREF colour;
    };
    // Both colour bits together cancel out: the block takes the button face colour even when on.
    for (const Case c : { Case { SWIS_RED, RGB(255, 0, 0) }, Case { SWIS_GREEN, RGB(0, 255, 0) },
             Case { SWIS_RED | SWIS_GREEN, GetSysColor(COLOR_BTNFACE) } }) {
        HWND swi = Swi(c.style);
        SendMessage(swi, CM_SETSTATE, 1, 0);
        Pump();
        EXPECT_EQ(Block(swi), c.colour) << c.style;
        DestroyWindow(swi);
    }
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ToggleTest, TheSpaceKeyToggles)
{
    HWND swi = Swi();
    SetFocus(swi);
    KeyDown(swi, VK_SPACE);
    // A second key down without a release stands for auto-repeat and must not toggle again, so one
    // code is posted.
    KeyDown(swi, VK_SPACE);
    KeyUp(swi, VK_SPACE);
    Pump();
    EXPECT_EQ(SendMessage(swi, CM_GETSTATE, 0, 0), 1);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_CLICKED)));
}

TEST_F(ToggleTest, ADisabledCaptionHalvesEachComponent)
{
    HWND swi = Swi();
    SendMessage(swi, CM_SETTEXTCOLOR, 0, RGB(64, 128, 255));
    EnableWindow(swi, FALSE);
    Pump();
    int halved = 0;
    // Halving truncates, so 255 becomes 127. The search starts at column 16, right of the block's
    // square, and asks for a single match, as the glyph positions depend on the font.
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 100; ++x)
            halved += Pixel(swi, x, y) == RGB(32, 64, 127) ? 1 : 0;
    EXPECT_GT(halved, 0);
}

} // namespace
