// The rack of the front panel: units stacked in the stored order, toggled at the bottom, closed in
// descending order with the order remembered, a refusal stopping the close.

#include "HostFixture.h"

#include "FrontPanelTestSupport.h"
#include "RackApp.h"

#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

using namespace frontpanel::testing;

namespace {

// Starts the front panel through the fixture with a stored order or a command line, then compares
// which units stand open from the top down and where their rectangles lie. Unit 0, the main panel,
// heads every expected list but has no place in the setting, which holds up to four other unit
// numbers and zeros for free places. The order is written as the frame closes, so a test that
// expects a new text ends the program before it reads the setting.
constexpr int kFootHeight = 6;

struct OrderCase {
    const char* stored; // nullptr: no BRISANTA.INI
    std::vector<int> opened;
    const char* written;
};

class UnitOrderTest : public HostTest, public ::testing::WithParamInterface<OrderCase> { };

TEST_P(UnitOrderTest, OpensTheStoredOrderAndWritesTheTopDownOrderOnClose)
{
    const OrderCase& c = GetParam();
    if (c.stored)
        WriteSetting("Main Settings", "Component Order", c.stored, "BRISANTA.INI");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_rig);
    EXPECT_EQ(OpenUnitsTopDown(), c.opened);
    // Each unit stands a foot's height below the one above it.
    const std::vector<int> open = OpenUnitsTopDown();
    for (size_t i = 1; i < open.size(); ++i)
        EXPECT_EQ(UnitRect(open[i]).top, UnitRect(open[i - 1]).bottom + kFootHeight);
    Close();
    EXPECT_FALSE(IsWindow(m_frame));
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), c.written);
}

// Numbers that name no unit are skipped and the rest close up: 9,2,-1,1 opens 2 and 1 and is
// written back as 2,1,0,0. A repeated number counts once, so 4,4,2,0 becomes 4,2,0,0.
INSTANTIATE_TEST_SUITE_P(Orders, UnitOrderTest,
    ::testing::Values(OrderCase { nullptr, { 0, 1, 2, 3, 4 }, "1,2,3,4" },
        OrderCase { "4,0,0,0", { 0, 4 }, "4,0,0,0" }, OrderCase { "3,4,0,0", { 0, 3, 4 }, "3,4,0,0" },
        OrderCase { "9,2,-1,1", { 0, 2, 1 }, "2,1,0,0" }, OrderCase { "4,4,2,0", { 0, 4, 2 }, "4,2,0,0" }));

TEST_F(HostTest, CommandLineOrderComesBeforeTheStoredOne)
{
    WriteSetting("Main Settings", "Component Order", "1,2,3,4", "BRISANTA.INI");
    // Option letters match in either case, and d is enough to name unit 3. The units named here
    // replace the stored four, and the close writes 4,3,0,0 over them.
    ASSERT_TRUE(Start("/C:MID /c:d /s"));
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 4, 3 }));
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    Close();
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "4,3,0,0");
}

TEST_F(HostTest, InvalidCommandLineSaysSoAndOpensTheStoredOrder)
{
    WriteSetting("Main Settings", "Component Order", "2,0,0,0", "BRISANTA.INI");
    // An invalid line is dropped whole: its /c:mid would open unit 4, yet only the stored unit 2
    // opens below the main panel.
    ASSERT_TRUE(Start("/l:songs /c:mid"));
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Invalid Command Line.");
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 2 }));
    Close();
}

TEST_F(HostTest, ACommandLineAppliedLaterReopensTheUnitsItNamesInItsOrder)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    ShowWindow(m_frame, SW_HIDE);
    static const char line[] = "/c:cd /c:mix";
    // The text goes by pointer in lParam and the show command in wParam. Units the line leaves
    // out, here 3 and 4, are closed, and the others are restacked with 2 above 1.
    SendMessage(m_frame, UM_APPLYCMDLINE, SW_SHOWNORMAL, reinterpret_cast<LPARAM>(line));
    m_desktop.RunUntilIdle();
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 2, 1 }));
    EXPECT_EQ(UnitRect(2).top, UnitRect(0).bottom + kFootHeight);
    EXPECT_EQ(UnitRect(1).top, UnitRect(2).bottom + kFootHeight);
    const RECT frame = FrameRect();
    // Unit rectangles count from inside the frame, so the full height adds the caption, the border
    // and one more foot below the last unit.
    EXPECT_EQ(frame.bottom - frame.top,
        UnitRect(1).bottom + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + kFootHeight);
    EXPECT_TRUE(IsWindowVisible(m_frame));

    // Without a command line the frame is only shown.
    ShowWindow(m_frame, SW_HIDE);
    SendMessage(m_frame, UM_APPLYCMDLINE, SW_SHOWNORMAL, 0);
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(m_frame));
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 2, 1 }));
    Close();
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "2,1,0,0");
}

TEST_F(HostTest, ClosingTheWaveUnitMovesOnlyTheUnitsBelowItAndShrinksTheFrame)
{
    ASSERT_TRUE(Start());
    const RECT wave = UnitRect(3);
    const RECT midi = UnitRect(4);
    const RECT cd = UnitRect(2);
    const RECT frame = FrameRect();
    // The closed unit frees its own height and one foot, so the unit below and the frame's bottom
    // edge both move up by this amount. The rectangles are taken beforehand because the command
    // changes them.
    const int shift = wave.bottom + kFootHeight - wave.top;
    Command(907);
    EXPECT_FALSE(UnitPanel(3));
    EXPECT_EQ(UnitRect(4).top, midi.top - shift);
    EXPECT_EQ(UnitRect(2).top, cd.top) << "a unit above stays";
    EXPECT_EQ(FrameRect().bottom, frame.bottom - shift);
    const RECT after = UnitRect(4);
    EXPECT_EQ(FrameRect().bottom - FrameRect().top,
        after.bottom + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + kFootHeight);

    // Opened again, it goes to the bottom whatever its number.
    Command(907);
    ASSERT_TRUE(UnitPanel(3));
    EXPECT_EQ(UnitRect(3).top, UnitRect(4).bottom + kFootHeight);
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1, 2, 4, 3 }));
    Close();
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "1,2,4,3");
}

TEST_F(HostTest, AUnitThatRefusesToCloseStopsTheCloseAndNothingIsWritten)
{
    WriteSetting("Main Settings", "Component Order", "1,4,0,0", "BRISANTA.INI");
    ASSERT_TRUE(Start());
    // The close goes down the unit numbers, so unit 4 is asked before unit 1, and its refusal
    // leaves both open and the stored text as it was.
    m_rig->refuseClose[4] = TRUE;
    PostMessage(m_frame, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(IsWindow(m_frame));
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1, 4 })) << "the MIDI unit closes first and refuses";
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "1,4,0,0");

    m_rig->refuseClose[4] = FALSE;
    m_rig->refuseClose[1] = TRUE;
    PostMessage(m_frame, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1 })) << "the units closed before the refusal stay closed";
    m_rig->refuseClose[1] = FALSE;
    Close();
    // Unit 4 already went in the refused close, so the last close finds unit 1 alone and stores
    // only that.
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "1,0,0,0");
}

TEST_F(HostTest, TheMainPanelsButtonsToggleUnitsOnReleaseAndPowerEndsTheProgram)
{
    WriteSetting("Main Settings", "Component Order", "0,0,0,0", "BRISANTA.INI");
    ASSERT_TRUE(Start());
    HWND main = UnitPanel(0);
    ASSERT_TRUE(main);
    // The last argument is 1 for the press and 4 for the release, and only the release acts.
    // Button 784 toggles unit 1, 783 toggles unit 2, and 780 is Power.
    PressButton(main, 784, 1);
    EXPECT_FALSE(UnitPanel(1)) << "a press does nothing";
    PressButton(main, 784, 4);
    EXPECT_TRUE(UnitPanel(1));
    PressButton(main, 783, 4);
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1, 2 }));
    PressButton(main, 784, 4);
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 2 }));
    PressButton(main, 780, 4);
    RunUntil([this] { return !IsWindow(m_frame); });
    EXPECT_FALSE(IsWindow(m_frame));
    EXPECT_EQ(ReadSetting("Main Settings", "Component Order", "BRISANTA.INI"), "2,0,0,0");
}

TEST_F(HostTest, TheAcceleratorsReachTheirCommands)
{
    WriteSetting("Main Settings", "Component Order", "0,0,0,0", "BRISANTA.INI");
    ASSERT_TRUE(Start());
    const struct {
        UINT key;
        int unit;
    } toggles[] = { { VK_F6, 1 }, { VK_F5, 2 }, { VK_F4, 4 } };
    for (const auto& toggle : toggles) {
        m_desktop.Key(m_desktop.ElapsedMs(), toggle.key, true);
        m_desktop.Key(m_desktop.ElapsedMs(), toggle.key, false);
        m_desktop.RunUntilIdle();
        EXPECT_TRUE(UnitPanel(toggle.unit)) << "unit " << toggle.unit;
    }
    // Units stack in the order their keys were pressed, each new one at the bottom.
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, 1, 2, 4 }));
}

} // namespace
