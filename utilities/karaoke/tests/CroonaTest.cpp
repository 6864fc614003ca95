// CROONA run as a program on a test desktop over the virtual card: karaoke on and off, the state
// remembered in sngset.ini, the refusals, and its window.

#include "DialogTestSupport.h"
#include "platform/Bitmaps.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/KernelMisc.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Session.h"
#include "platform/SystemMetrics.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/Tasks.h"
#include "platform/testing/ScreenCheck.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform::testing;

namespace {

// Control ids in CROONA's dialog. The toggle's id is also the WM_COMMAND value that the tests send
// to press it without a mouse.
constexpr int kStateIcon = 10;
constexpr int kToggle = 11;

// WindowFromPoint may give a control such as the button, so this climbs to the window that holds
// it. It stops at the first window without WS_CHILD, since GetParent on a popup would go on to its
// owner. Null when no window is there.
HWND TopLevelAt(POINT screen)
{
    HWND h = WindowFromPoint(screen);
    while (h && (GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = GetParent(h);
    return h;
}

class CroonaTest : public ::testing::Test {
protected:
    // The Windows version set by a test outlasts its fixture, so it is put back here, where it
    // also happens after an ASSERT has ended the test early.
    ~CroonaTest() override { ResetWindowsVersion(); }

    void Pose(const char* profile) { UseCardProfile(CardProfileNamed(profile)); }
    // Has to run before Start to have an effect on that run. LAST is inverted: 0 starts the
    // program with karaoke on, 1 with it off.
    void Store(UINT last, UINT onTop)
    {
        WritePrivateProfileString("SETTINGS", "LAST", std::to_string(last).c_str(), "sngset.ini");
        WritePrivateProfileString("SETTINGS", "ONTOP", std::to_string(onTop).c_str(), "sngset.ini");
    }
    // Starts CROONA and lets its start timer bring up the dialog.
    HWND Start()
    {
        EXPECT_GE(WinExec("CROONA", SW_SHOWNORMAL), 32);
        // The second condition ends the wait as soon as the program has given up and its hidden
        // window is gone, so a refusal doesn't use up the 2000 ms. Start then returns null, which
        // the refusal tests expect.
        m_desktop.RunUntil([] { return bool(FindWindow("MyDlgClass", "Croona")) || !FindWindow("GenericWClass", nullptr); }, 2000);
        return FindWindow("MyDlgClass", "Croona");
    }
    // The hidden main window stands for the program itself: it is there before the dialog comes up
    // and goes when the program ends.
    bool Running() const { return bool(FindWindow("GenericWClass", nullptr)); }
    // The card mixer TROMVEL on the karaoke card, active.
    HWND StartMixer()
    {
        // The card is posed here, so tests that use the mixer don't call Pose themselves.
        Pose("KARAOKE");
        WritePrivateProfileString("Mixer", "The Card", "MSWSS", "TROMVEL.INI");
        EXPECT_GE(WinExec("TROMVEL", SW_SHOWNORMAL), 32u);
        m_desktop.RunUntilIdle();
        return FindWindow("QRAK", nullptr);
    }
    void CloseMixer(HWND mixer)
    {
        // Posted, not sent: the close is handled while RunUntil runs the desktop, and the wait
        // ends when the window is gone.
        PostMessage(mixer, WM_CLOSE, 0, 0);
        m_desktop.RunUntil([] { return !FindWindow("QRAK", nullptr); }, 5000);
    }
    std::string ButtonText(HWND dialog)
    {
        char text[32] = "";
        GetDlgItemText(dialog, kToggle, text, sizeof text);
        return text;
    }
    std::string IconName(HWND dialog)
    {
        // Compares handles, which works because LoadIcon gives the same handle again for an icon
        // already loaded from the same instance. The instance comes from the hidden window, so the
        // program must still be running. A question mark means that neither icon is shown.
        HICON shown(static_cast<WORD>(SendDlgItemMessage(dialog, kStateIcon, STM_GETICON, 0, 0)));
        HINSTANCE croona(GetWindowWord(FindWindow("GenericWClass", nullptr), GWW_HINSTANCE));
        if (shown == LoadIcon(croona, "ONICON"))
            return "ONICON";
        if (shown == LoadIcon(croona, "OFFICON"))
            return "OFFICON";
        return "?";
    }
    std::string Setting(const char* key)
    {
        // The empty default lets a test tell a key that was never written from a stored "0".
        char text[16] = "";
        GetPrivateProfileString("SETTINGS", key, "", text, sizeof text, "sngset.ini");
        return text;
    }
    // Ends the program through its dialog with IDOK or IDCANCEL. The wait for the hidden window to
    // go lets the work done at exit, such as storing the settings and closing the mixer, finish
    // before the test looks at the results.
    void Close(HWND dialog, WPARAM command)
    {
        SendMessage(dialog, WM_COMMAND, command, 0);
        m_desktop.RunUntil([&] { return !Running(); }, 5000);
    }

    TestDesktop m_desktop;
};

TEST_F(CroonaTest, StartsWithTheStoredStateTogglesAndEndsWithKaraokeOff)
{
    Pose("KARAOKE");
    Store(1, 0);
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(IconName(dialog), "OFFICON");
    EXPECT_EQ(ButtonText(dialog), "Turn On");
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
    SendMessage(dialog, WM_COMMAND, kToggle, 0);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 1u);
    EXPECT_EQ(IconName(dialog), "ONICON");
    EXPECT_EQ(ButtonText(dialog), "Turn Off");
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("croona-on.png").c_str()));
    SendMessage(dialog, WM_COMMAND, kToggle, 0);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
    EXPECT_EQ(IconName(dialog), "OFFICON");
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("croona-off.png").c_str()));
    // Karaoke is left on before closing, so the register reading 0 afterwards shows that the exit
    // switched it off, while LAST "0" still records that it was on.
    SendMessage(dialog, WM_COMMAND, kToggle, 0);
    // Forgets the calls made by the start and the toggles, so that the two counted below belong to
    // the exit alone. The message has to come first because the handle is no longer usable after
    // mixerClose.
    ClearCardCalls();
    Close(dialog, IDCANCEL);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Setting("LAST"), "0");
    EXPECT_EQ(Setting("ONTOP"), "0");
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u); // always off after the program
    ASSERT_EQ(CardCalls().size(), 2u);
    EXPECT_EQ(CardCalls()[0].message, 0x400B);
    EXPECT_EQ(CardCalls()[1].api, "mixerClose");
}

TEST_F(CroonaTest, RemembersKaraokeOnForTheNextStart)
{
    Pose("KARAOKE");
    Store(0, 0);
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 1u);
    EXPECT_EQ(ButtonText(dialog), "Turn Off");
    Close(dialog, IDOK);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
    // No Store between the runs: the second start reads what the first one left. If the switching
    // off at exit were stored as the state, karaoke would stay off here.
    dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 1u);
    EXPECT_EQ(IconName(dialog), "ONICON");
    Close(dialog, IDOK);
}

TEST_F(CroonaTest, AStoredNumberOtherThanZeroOrOneCountsAsZeroAndTheFirstPressChangesTheState)
{
    Pose("KARAOKE");
    // Both numbers are out of range and count as 0: LAST 2 starts with karaoke on, and ONTOP 7
    // leaves system menu item 14 unchecked.
    Store(2, 7);
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 1u);
    EXPECT_EQ(IconName(dialog), "ONICON");
    EXPECT_EQ(ButtonText(dialog), "Turn Off");
    EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), 14, MF_BYCOMMAND) & MF_CHECKED, 0u);

    RECT button;
    GetWindowRect(GetDlgItem(dialog, kToggle), &button);
    const POINT middle { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
    // A real press instead of WM_COMMAND. Both events carry times on the desktop's clock, now and
    // 20 ms later, so advancing by 30 ms covers the press and the release.
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, middle);
    m_desktop.MouseButton(m_desktop.ElapsedMs() + 20, VK_LBUTTON, false, middle);
    m_desktop.Advance(30);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
    EXPECT_EQ(IconName(dialog), "OFFICON");
    EXPECT_EQ(ButtonText(dialog), "Turn On");

    SendMessage(dialog, WM_SYSCOMMAND, 14, 0);
    EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), 14, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    Close(dialog, IDOK);
    // One press turned karaoke off, so LAST becomes "1", and item 14 was checked, so ONTOP becomes
    // "1". The odd numbers 2 and 7 don't survive the run.
    EXPECT_EQ(Setting("LAST"), "1");
    EXPECT_EQ(Setting("ONTOP"), "1");
}

TEST_F(CroonaTest, ADriverWithoutKaraokeEndsTheProgramWithNothingLeftOpen)
{
    // This profile's mixer can be opened, so the refusal comes only after OpenMixer has succeeded.
    // That is why one open and one matching close are expected below.
    Pose("MIXER");
    int boxes = static_cast<int>(m_desktop.MessageBoxes().size());
    EXPECT_FALSE(Start());
    m_desktop.RunUntil([&] { return !Running(); }, 5000);
    EXPECT_FALSE(Running());
    ASSERT_EQ(static_cast<int>(m_desktop.MessageBoxes().size()), boxes + 1);
    const MessageBoxCall& box = m_desktop.MessageBoxes().back();
    EXPECT_EQ(box.text, "Karaoke is not Supported by Sound Driver");
    EXPECT_EQ(box.caption, "Croona Alert");
    EXPECT_EQ(box.style & MB_SYSTEMMODAL, UINT(MB_SYSTEMMODAL));
    // Holds only because this test doesn't call Store; the empty string means the key is absent.
    EXPECT_EQ(Setting("LAST"), ""); // nothing stored
    int opens = 0;
    int closes = 0;
    for (const CardCall& call : CardCalls()) {
        opens += call.api == "mixerOpen";
        closes += call.api == "mixerClose";
    }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(CroonaTest, NoMixerInterfaceNoDestinationsOrNoOpen)
{
    struct Case {
        const char* what;
        std::function<void(platform::card::CardProfile&)> change;
        bool loadManager;
        const char* text;
    };
    // The cases follow the order of the checks in OpenMixer. The first two share a text because
    // BindMixerApi answers 0 both when no module has the functions and when the module it found
    // counts no devices.
    const std::vector<Case> cases = {
        { "MMSYSTEM without mixer, no MSMIXMGR", [](auto& p) { p.mmsystemMixerExports = false; }, false, "Mixer Device not found" },
        { "no devices", [](auto& p) { p.mixers.clear(); }, false, "Mixer Device not found" },
        { "no destinations", [](auto& p) { p.mixers[0].destinations = 0; }, false, "No destinations for the mixer device" },
        { "open fails", [](auto& p) { p.mixers[0].openFails = true; }, false, "Could not open mixer device" },
    };
    for (const Case& c : cases) {
        // Each case changes a new copy of the profile, so the fault of one case doesn't carry over
        // into the next.
        platform::card::CardProfile profile = CardProfileNamed("KARAOKE");
        c.change(profile);
        UseCardProfile(profile);
        // Boxes from earlier cases stay in the list, so the check is for one more than before, not
        // for a total of one.
        size_t before = m_desktop.MessageBoxes().size();
        EXPECT_FALSE(Start()) << c.what;
        ASSERT_EQ(m_desktop.MessageBoxes().size(), before + 1) << c.what;
        EXPECT_EQ(m_desktop.MessageBoxes().back().text, c.text) << c.what;
        EXPECT_EQ(m_desktop.MessageBoxes().back().caption, "Error") << c.what;
        EXPECT_FALSE(Running());
    }
}

TEST_F(CroonaTest, AnAlreadyLoadedMixerManagerServesWhenMmsystemLacksTheMixer)
{
    platform::card::CardProfile profile = CardProfileNamed("KARAOKE");
    profile.mmsystemMixerExports = false;
    UseCardProfile(profile);
    // Must be loaded before Start, since MixerModule looks for it with GetModuleHandle, which
    // doesn't load anything. It is freed only after Close because the program calls into it until
    // it ends.
    HINSTANCE manager = LoadLibrary("MSMIXMGR.DLL"); // another program's
    ASSERT_GE(manager.value, 32);
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(CardRegister("mixer.karaoke"), 1u);
    Close(dialog, IDOK);
    FreeLibrary(manager);
}

TEST_F(CroonaTest, AlwaysOnTopByWindowsVersion)
{
    // The low byte is the major version and the high byte the minor one, as in GetVersion: 0x0A03
    // is 3.10 and 0x0003 is 3.0. The menu item is checked and stored under both, but the topmost
    // style is expected only under 3.10.
    for (WORD version : { WORD(0x0A03), WORD(0x0003) }) {
        SetWindowsVersion(version);
        Pose("KARAOKE");
        // Clears the ONTOP "1" that the previous turn stored; otherwise the command below would
        // take the check mark away instead of setting it.
        Store(0, 0);
        HWND dialog = Start();
        ASSERT_TRUE(dialog);
        SendMessage(dialog, WM_SYSCOMMAND, 14, 0);
        EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), 14, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
        bool topmost = (GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        EXPECT_EQ(topmost, version == 0x0A03) << version;
        Close(dialog, IDOK);
        EXPECT_EQ(Setting("ONTOP"), "1");
    }
}

// Started while the card mixer's system menu is open, the switch comes up active over the closed
// menu and its first click toggles it.
TEST_F(CroonaTest, StartedOverTheMixersOpenSystemMenuItTakesTheFirstClick)
{
    // Starts with karaoke on and on top, so a first click that reaches the button turns karaoke
    // off and the text becomes "Turn On".
    Store(0, 1);
    HWND mixer = StartMixer();
    ASSERT_TRUE(mixer);
    ASSERT_EQ(GetActiveWindow(), mixer);

    RECT frame;
    GetWindowRect(mixer, &frame);
    POINT systemBox { frame.left, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 };
    // Asks the mixer which part of its frame lies at each point, moving right from the left edge
    // at half the caption height until the system menu box answers. The bound at the right edge
    // ends the search if nothing does.
    while (systemBox.x < frame.right && SendMessage(mixer, WM_NCHITTEST, 0, MAKELPARAM(systemBox.x, systemBox.y)) != HTSYSMENU)
        ++systemBox.x;
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, systemBox);
    m_desktop.MouseButton(m_desktop.ElapsedMs() + 20, VK_LBUTTON, false, systemBox);
    m_desktop.Advance(100);
    HWND menu = FindWindow("#32768", nullptr);
    ASSERT_TRUE(menu && IsWindowVisible(menu)) << "the mixer's system menu is open";

    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), dialog);
    menu = FindWindow("#32768", nullptr);
    EXPECT_FALSE(menu && IsWindowVisible(menu)) << "the mixer's menu closed";
    // An open menu holds the mouse capture. If the mixer kept it, the click below would go to the
    // mixer and not to the switch.
    EXPECT_NE(GetCapture(), mixer);
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("croona-over-tromvel-menu.png").c_str()));

    m_desktop.ClickMiddleOf(GetDlgItem(dialog, kToggle));
    m_desktop.Advance(100);
    EXPECT_EQ(ButtonText(dialog), "Turn On") << "the first click toggles";
    EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
    EXPECT_EQ(GetActiveWindow(), dialog) << "the switch stays active";
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("croona-toggled-over-tromvel.png").c_str()));
    Close(dialog, IDOK);
    CloseMixer(mixer);
}

TEST_F(CroonaTest, ClosingTheHiddenWindowOnlyRecordsASessionEnd)
{
    Pose("KARAOKE");
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    int before = ExitWindowsRequests();
    // Sent, so the request has been counted by the time the call returns. The program stays up
    // afterwards and has to be ended through its dialog as usual.
    SendMessage(FindWindow("GenericWClass", nullptr), WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitWindowsRequests(), before + 1);
    EXPECT_TRUE(Running());
    Close(dialog, IDOK);
}

TEST_F(CroonaTest, ASecondInstanceEndsAtOnce)
{
    Pose("KARAOKE");
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    // Started directly, since Start would find the first instance's dialog and return that.
    EXPECT_GE(WinExec("CROONA", SW_SHOWNORMAL), 32);
    m_desktop.RunUntilIdle();
    int dialogs = 0;
    // Walks the top-level windows and counts, because FindWindow stops at the first match and
    // couldn't show a second dialog.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassName(w, name, sizeof name);
        dialogs += std::string(name) == "MyDlgClass";
    }
    EXPECT_EQ(dialogs, 1);
    Close(dialog, IDOK);
}

// Alt+Esc over the card mixer: the switch goes behind it, nothing of its picture stays, and a click
// where its button was goes to the mixer seen there.
TEST_F(CroonaTest, AltEscSendsItBehindTheMixerAndLeavesNoPictureOfIt)
{
    // Karaoke starts off and the dialog isn't topmost, so it can go behind the mixer. The button
    // reads "Turn On" from the start and would read "Turn Off" if the later click reached it.
    Store(1, 0);
    HWND mixer = StartMixer();
    ASSERT_TRUE(mixer);
    HWND dialog = Start();
    ASSERT_TRUE(dialog);
    HWND toggle = GetDlgItem(dialog, kToggle);
    RECT button;
    GetWindowRect(toggle, &button);
    const POINT middle { (button.left + button.right) / 2, (button.top + button.bottom) / 2 };
    ASSERT_EQ(TopLevelAt(middle), dialog);

    uint64_t at = m_desktop.ElapsedMs();
    // Alt goes down first and up last, around Esc. The events are 10 ms apart, the last one 40 ms
    // after the start, so advancing by 100 ms covers them all.
    for (auto [key, down] : { std::pair { VK_MENU, true }, { VK_ESCAPE, true }, { VK_ESCAPE, false }, { VK_MENU, false } })
        m_desktop.Key(at += 10, key, down);
    m_desktop.Advance(100);
    EXPECT_EQ(GetActiveWindow(), mixer);
    char caption[64] = "";
    GetWindowText(mixer, caption, sizeof caption);
    // Exactly one title may look active, and it must be the mixer's; a switch still drawn with an
    // active caption would add a second.
    EXPECT_EQ(ActiveLookingTitles(), std::vector<std::string> { caption });
    EXPECT_EQ(StalePixels(m_desktop), "") << "the switch's picture is gone";
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("croona-sent-behind-tromvel.png").c_str()));

    ASSERT_EQ(TopLevelAt(middle), mixer) << "the mixer shows where the button was";
    // The toggle is covered now, so this clicks the screen position where it was, which the check
    // above has shown to belong to the mixer.
    m_desktop.ClickMiddleOf(toggle);
    m_desktop.Advance(100);
    EXPECT_EQ(ButtonText(dialog), "Turn On") << "the click went to the mixer seen there";
    EXPECT_EQ(GetActiveWindow(), mixer);
    Close(dialog, IDOK);
    CloseMixer(mixer);
}

} // namespace
