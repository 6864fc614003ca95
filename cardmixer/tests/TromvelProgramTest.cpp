// TROMVEL as a program: the control library's version gate, always on top, the ways it closes, the
// frame fitted to the panel, the panel's refusals and what its end releases in which order.

#include "TromvelFixture.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/SystemMetrics.h"
#include "rack/RackUnit.h"
#include "tromvel/HotKey.h"
#include "tromvel/MixerApp.h"

using namespace tromvel::testing;
using platform::testing::CardCall;
using platform::testing::CardCalls;

namespace {

// Starts the whole program on a posed card and checks it from outside: window styles, menu state,
// stored settings, message boxes and the log of card calls. Card and settings have to be in place
// before Start, because the program reads them as it comes up. The tests then drive the frame or
// the panel with messages and end with Close. Where only the shutdown matters, the call log is
// cleared just before Close.
constexpr UINT kOnTopItem = 102;
// This slider counts from the top: position 0 is level 99, so the tests read a level as 99 minus
// the position.
constexpr int IDC_MASTER_SLIDER = 500;

class TromvelProgramTest : public TromvelFixture {
protected:
    static bool Topmost(HWND frame) { return (GetWindowLong(frame, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    // FALSE asks for the frame's own copy of the system menu, where the check mark is kept; TRUE
    // would reset the menu to the default one.
    static bool OnTopChecked(HWND frame)
    {
        return (GetMenuState(GetSystemMenu(frame, FALSE), kOnTopItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
};

TEST(TromvelVersionTest, TheControlLibraryMustBeAtLeastVersionOnePointEleven)
{
    // The major version is in the high word and the minor in the low word, and the value counts as
    // a whole: 0x0001000B is 1.11 and passes. 0x00020000 passes although its minor part is 0, and
    // 0x00000063 fails although its minor part is 99.
    const std::pair<DWORD, bool> versions[] = { { 0x0001000A, false }, { 0x0001000B, true }, { 0x00010010, true },
        { 0x00020000, true }, { 0x00000063, false }, { 0x00010000, false } };
    for (auto [version, acceptable] : versions)
        EXPECT_EQ(tromvel::ControlLibraryAcceptable(version), acceptable) << std::hex << version;
}

TEST(TromvelVersionTest, AControlLibraryWithoutAVersionKeepsTheProgramFromStarting)
{
    platform::testing::TestDesktop desktop;
    // A resource table that holds no version record: the library reads as 1.0.
    desktop.AddMemoryModule("FADRO.DLL", { 0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0, 0, 0, 0 });
    platform::testing::UseCardProfile(platform::testing::CardProfileNamed("MSWSS"));
    // WinExec reports errors as values below 32, so the launch itself succeeds here; the refusal
    // shows as one box and a missing QRAK window.
    EXPECT_GE(WinExec("TROMVEL", SW_SHOWNORMAL), 32u);
    desktop.RunUntilIdle();
    EXPECT_FALSE(FindWindow("QRAK", nullptr));
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes().back().text, "Tromvel requires FADRO.DLL version 1.11");
    EXPECT_EQ(desktop.MessageBoxes().back().caption, "Tromvel");
    EXPECT_EQ(desktop.MessageBoxes().back().style & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
}

TEST_F(TromvelProgramTest, TheVersionIsReadFromTheLibrarysResourceAndOnePointZeroWithoutOne)
{
    HINSTANCE fadro = LoadLibrary("FADRO");
    // The high word is 1 and the low word 0x10, so this library is version 1.16, above the
    // required 1.11.
    EXPECT_EQ(tromvel::GetControlLibraryVersion(fadro), 0x00010010u);
    FreeLibrary(fadro);
    EXPECT_EQ(tromvel::GetControlLibraryVersion(HINSTANCE()), 0x00010010u) << "the handle 0 names fadro.dll";
    // This module loads but yields no version, so the reader falls back to 1.0, a value the
    // version gate refuses.
    HINSTANCE noVersion = LoadLibrary("GAINTAP");
    EXPECT_EQ(tromvel::GetControlLibraryVersion(noVersion), 0x00010000u);
    FreeLibrary(noVersion);
}

TEST_F(TromvelProgramTest, OnTopIsTakenFromTheSettingsAndToggledByTheSystemMenu)
{
    Pose("MSWSS", "MSWSS");
    Store("Mixer", "On Top", "1");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Topmost(frame));
    EXPECT_TRUE(OnTopChecked(frame));
    // The stored 1 puts the frame on top at the start, so the first command takes it off. Three
    // toggles show that the window style, the check mark and the setting change together in both
    // directions.
    const std::pair<bool, const char*> toggles[] = { { false, "0" }, { true, "1" }, { false, "0" } };
    for (auto [topmost, stored] : toggles) {
        SendMessage(frame, WM_SYSCOMMAND, kOnTopItem, 0);
        EXPECT_EQ(Topmost(frame), topmost);
        EXPECT_EQ(OnTopChecked(frame), topmost);
        EXPECT_EQ(Stored("Mixer", "On Top"), stored);
    }
    Close(frame);
}

TEST_F(TromvelProgramTest, TheSystemMenuOffersAboutHotKeyAndOnTop)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HMENU system = GetSystemMenu(frame, FALSE);
    char text[40] = "";
    GetMenuString(system, 100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&About Tromvel...");
    GetMenuString(system, 101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Hot Key...");
    GetMenuString(system, kOnTopItem, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Always on &Top");
    // This test stores no On Top setting, and without one the frame starts as an ordinary window
    // with the item unchecked.
    EXPECT_FALSE(Topmost(frame));
    EXPECT_FALSE(OnTopChecked(frame));
    // Posted rather than sent: a modal dialog would hold a sent message until it closed, and the
    // test could not look at it meanwhile.
    PostMessage(frame, WM_SYSCOMMAND, 100, 0);
    // Waits for the dialog for at most one second of desktop time; the assertion after it stops
    // the test if the dialog has not come.
    m_desktop.RunUntil([] { return bool(FindWindow("QorDlg", nullptr)); }, m_desktop.ElapsedMs() + 1000);
    HWND about = FindWindow("QorDlg", nullptr);
    ASSERT_TRUE(about);
    m_desktop.RunUntilIdle();
    Photograph("tromvel-about.png");
    PostMessage(about, WM_COMMAND, IDOK, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(about));
    Close(frame);
}

TEST_F(TromvelProgramTest, ActivationAndTheHotKeyShowWhatTheCardHoldsNow)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND panel = PanelOf(frame);
    // The two levels differ, so a second message that refreshed nothing would leave 40 on the
    // slider and fail against 70.
    const std::pair<UINT, int> refreshers[] = { { WM_ACTIVATE, 40 }, { tromvel::UM_HOTKEY, 70 } };
    for (auto [message, level] : refreshers) {
        // Changed without a notice, as a driver that sends none would.
        platform::testing::PresetCardRegister("mixer.5.0", static_cast<DWORD>(level * 655));
        // The right side gets the same value as the left, so the panel has one level to show: 40
        // gives 26200 and 70 gives 45850.
        platform::testing::PresetCardRegister("mixer.5.1", static_cast<DWORD>(level * 655));
        // No messages are pumped between this call and the check, so the refresh has to happen
        // while the message is handled. For WM_ACTIVATE the 1 is WA_ACTIVE.
        SendMessage(frame, message, 1, 0);
        EXPECT_EQ(99 - SliderPosition(panel, IDC_MASTER_SLIDER), level) << message;
    }
    Close(frame);
}

// The loop in the next test names these values one by one, so a new way to close has to be added
// there as well as in its switch.
enum class CloseBy { F6, Power, WmClose, ToggleUnit };

TEST_F(TromvelProgramTest, FSixThePowerButtonAndTheFramesCloseEndTheProgram)
{
    for (CloseBy by : { CloseBy::F6, CloseBy::Power, CloseBy::WmClose, CloseBy::ToggleUnit }) {
        Pose("MSWSS", "MSWSS");
        HWND frame = Start();
        ASSERT_TRUE(frame);
        HWND panel = PanelOf(frame);
        // Enter and Escape in the panel close nothing.
        SendMessage(panel, WM_COMMAND, IDOK, 0);
        SendMessage(panel, WM_COMMAND, IDCANCEL, 0);
        // Drains the queue first, so that a close posted by either command would already have
        // taken effect when Running is checked.
        m_desktop.RunUntilIdle();
        ASSERT_TRUE(Running());
        // Key times and the deadline share this base: F6 goes down 10 ms after it and up after 20
        // ms, and the program has until 2000 ms to end.
        const uint64_t t = m_desktop.ElapsedMs();
        switch (by) {
        case CloseBy::F6:
            // Keyboard input goes to the active window, so the frame has to be active before the
            // key is played.
            SetActiveWindow(frame);
            m_desktop.Key(t + 10, VK_F6, true);
            m_desktop.Key(t + 20, VK_F6, false);
            break;
        case CloseBy::Power:
            // Has the form of the button's own notification: the id in wParam, the window in the
            // low word of lParam and the code in its high word.
            PostMessage(panel, WM_COMMAND, IDC_POWER, MAKELPARAM(GetDlgItem(panel, IDC_POWER).value, kPowerReleased));
            break;
        case CloseBy::WmClose:
            PostMessage(frame, WM_CLOSE, 0, 0);
            break;
        case CloseBy::ToggleUnit:
            PostMessage(frame, UM_TOGGLEUNIT, 7, 0);
            break;
        }
        m_desktop.RunUntil([] { return !Running(); }, t + 2000);
        EXPECT_FALSE(Running()) << static_cast<int>(by);
        // The close has to be the very last entry in the log; a card call after it would mean that
        // the mixer was used once it had been closed.
        EXPECT_EQ(CardCalls().back().api, "mixerClose") << "the panel let go of the mixer";
    }
}

TEST_F(TromvelProgramTest, TheFrameFitsThePanelAndCannotBeTrackedSmallerThanTenPixels)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    RECT frameRect;
    RECT panelRect;
    GetWindowRect(frame, &frameRect);
    GetWindowRect(PanelOf(frame), &panelRect);
    EXPECT_EQ(frameRect.left, 10);
    EXPECT_EQ(frameRect.top, 5);
    // The width adds a border on the left and on the right, while the height adds a single border
    // and the caption.
    EXPECT_EQ(frameRect.right - frameRect.left, panelRect.right - panelRect.left + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(frameRect.bottom - frameRect.top,
        panelRect.bottom - panelRect.top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION));
    // Zeroed first, so the two tens can only have come from the handling of the message.
    MINMAXINFO info {};
    SendMessage(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 10);
    EXPECT_EQ(info.ptMinTrackSize.y, 10);
    // wParam is taken as a show command, so SW_HIDE puts the frame out of sight; Close is still
    // needed to end the program.
    SendMessage(frame, tromvel::UM_APPLYCMDLINE, SW_HIDE, 0);
    EXPECT_FALSE(IsWindowVisible(frame));
    Close(frame);
}

// The machine is posed through a function because each refusal needs a different part of the
// profile taken away. The loop calls it just before Start, so one case's profile replaces that of
// the case before.
struct RefusalCase {
    const char* cardId;
    void (*pose)();
    const char* text;
    const char* caption;
};

void NoDevices() { platform::testing::UseCardProfile(platform::testing::CardProfileNamed("NODEVICES")); }
// Changes a copy, so the named profile stays whole for the tests that pose it later.
void MixerWithoutDevices()
{
    auto profile = platform::testing::CardProfileNamed("MSWSS");
    profile.mixers.clear();
    platform::testing::UseCardProfile(profile);
}
// The mixer devices stay and only the libraries go, so the refusal comes from loading the library
// and not from the search for a device.
void MixerWithoutLibrary()
{
    auto profile = platform::testing::CardProfileNamed("MSWSS");
    profile.libraries.clear();
    platform::testing::UseCardProfile(profile);
}
// Only the flag is cleared and the rest of the profile stays, which leads to the message about
// opening the library instead of the one about loading it.
void AwpWithoutMixer()
{
    auto profile = platform::testing::CardProfileNamed("AWAVE16");
    profile.awpExists = false;
    platform::testing::UseCardProfile(profile);
}

TEST_F(TromvelProgramTest, APanelThatCannotWorkIsRefusedWithItsMessageAndTheProgramDoesNotStart)
{
    // The first two cases share one machine without devices; the stored card id alone decides
    // which of the two messages appears.
    const RefusalCase cases[] = {
        { "", &NoDevices, "There are no drivers with mixer functions in your system", "Tromvel" },
        { "NOMIXER", &NoDevices, "This card has no mixer functionality", "Tromvel" },
        { "MSWSS", &MixerWithoutDevices, "Mixer device configuration problem.\nThe mixer functions are disabled.", "Mixer" },
        { "MSWSS", &MixerWithoutLibrary, "Could not load mixer library MSMIXMGR.DLL.  The mixer functions are disabled.",
            "Mixer" },
        { "AWAVE16", &AwpWithoutMixer, "Could not open the mixer library.  The mixer functions are disabled.", "Mixer" },
    };
    for (const RefusalCase& c : cases) {
        c.pose();
        Store("Mixer", "The Card", c.cardId);
        // The desktop keeps the boxes of earlier cases, so the count is taken before Start and
        // exactly one more is expected.
        const size_t boxes = m_desktop.MessageBoxes().size();
        EXPECT_FALSE(Start()) << c.text;
        ASSERT_EQ(m_desktop.MessageBoxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(m_desktop.MessageBoxes().back().text, c.text);
        EXPECT_EQ(m_desktop.MessageBoxes().back().caption, c.caption);
        // GetModuleHandle takes no reference, so the check itself cannot keep a library loaded for
        // the next case.
        EXPECT_FALSE(GetModuleHandle("MSMIXMGR.DLL")) << "a refused panel lets go of its library";
        EXPECT_FALSE(GetModuleHandle("AWP2MIX.DLL")) << "a refused panel lets go of its library";
    }
}

// A fresh machine: no card named, the card as it comes. The program finds the mixer interface's
// library and shows its whole panel, the master at the level heard, and its mute is heard.
TEST_F(TromvelProgramTest, OnAFreshMachineThePanelOpensWithoutABoxAndItsMuteIsHeard)
{
    m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() });
    HWND frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    // The card that was found is stored under its own key, Guess, and not under The Card, where a
    // chosen card is named.
    EXPECT_EQ(Stored("Mixer", "Guess"), "MSWSS");
    char caption[32] = "";
    GetWindowText(frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Trv") << "the stereo panel";
    HWND panel = PanelOf(frame);
    ASSERT_TRUE(panel);
    const int master = SliderPosition(panel, IDC_MASTER_SLIDER);
    EXPECT_TRUE(master == 0 || master == 99) << "full, as heard: " << master;

    constexpr int kMute = 570;
    // The mute acts on the release code and works as a toggle: the first release silences both
    // sides, the second brings back the full gain.
    SendMessage(panel, WM_COMMAND, kMute, MAKELPARAM(GetDlgItem(panel, kMute).value, CN_RELEASED));
    m_desktop.RunUntilIdle();
    EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(0.0f, 0.0f));
    SendMessage(panel, WM_COMMAND, kMute, MAKELPARAM(GetDlgItem(panel, kMute).value, CN_RELEASED));
    m_desktop.RunUntilIdle();
    EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(1.0f, 1.0f));
    Close(frame);
}

// A fresh machine with each of these cards: the program finds the card by itself, and its master
// shows the full level the card plays at, on the cards whose panel has only the master too.
TEST_F(TromvelProgramTest, OnAFreshMachineTheMasterShowsTheFullLevelThatIsHeard)
{
    m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() });
    for (const char* profile : { "MSWSS", "AWAVE16", "AWAVE2" }) {
        Pose(profile, "");
        HWND frame = Start();
        ASSERT_TRUE(frame) << profile;
        EXPECT_EQ(Stored("Mixer", "Guess"), profile);
        EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(1.0f, 1.0f)) << profile;
        EXPECT_EQ(99 - SliderPosition(PanelOf(frame), IDC_MASTER_SLIDER), 99) << profile;
        Close(frame);
    }
}

TEST_F(TromvelProgramTest, TheEndTurnsTheDriversNoticesOffBeforeItClosesTheDriver)
{
    platform::testing::WaveOutDeviceSpec wave;
    wave.mid = 0xFFFF; // the program's strings 580 and 581 hold "-1"
    wave.pid = 0xFFFF;
    m_desktop.Sound().SetWaveDevices({ wave });
    Pose("CSDEMO", "CSDEMO");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    // Cleared after the start, so the log holds only what the closing causes and can be compared
    // as a complete sequence.
    platform::testing::ClearCardCalls();
    Close(frame);
    std::vector<std::string> calls;
    // The message number is added for SendDriverMessage alone, since that one call carries many
    // different messages. Comparing whole lists also catches an extra call or a changed order.
    for (const CardCall& call : CardCalls())
        calls.push_back(call.api + (call.api == "SendDriverMessage" ? " " + std::to_string(call.message) : ""));
    EXPECT_EQ(calls, (std::vector<std::string> { "SendDriverMessage 16418", "CloseDriver" })) << "CDRV_NOTIFYOFF 0x4022";
}

TEST_F(TromvelProgramTest, TheEndUnloadsTheVendorMixerFirst)
{
    Pose("AWAVE16", "AWAVE16");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    platform::testing::ClearCardCalls();
    Close(frame);
    // Taking the front of an empty log would be undefined, so the test stops here if the closing
    // made no calls.
    ASSERT_FALSE(CardCalls().empty());
    EXPECT_EQ(CardCalls().front().api, "UnloadMixer");
}

} // namespace
