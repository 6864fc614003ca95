// The CD unit's engine and play list over the simulated drive, with a transport on a bare panel
// whose time LEDs record what they are asked to show.

#include "CdEngine.h"
#include "CdPlayList.h"
#include "CdTestDiscs.h"
#include "DiscDatabase.h"
#include "Transport.h"

#include "BrisantaIds.h"
#include "controls/Fadro.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "protocol/SlaveProtocol.h"
#include "platform/Strings.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace platform::testing;
using cdtest::LastPlay;
using cdtest::Requests;

namespace {

// Command codes as CountCommand finds them in the drive's request log: 0x84 starts playing at a
// given sector for a given length, 0x88 resumes a paused drive where it stood.
constexpr int kPlay = 0x84;
constexpr int kResume = 0x88;

// Global because LedProc, a plain window procedure, has no way to the fixture. The fixture's
// constructor clears it, so a test sees only its own numbers.
std::map<int, std::vector<int>> g_digits; // by LED id, every number it was asked to show

// The LEDs share this procedure and are told apart by their control id. The cast to int16_t turns
// a 0xFFFF in wParam back into -1.
LRESULT LedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CM_SETDIGITS)
        g_digits[GetDlgCtrlID(hwnd)].push_back(static_cast<int16_t>(wParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Member order matters: the desktop is built first and destroyed last, so the simulated platform
// outlives the rest, and the engine comes before the list and the transport, which take its
// address.
struct CdEngineFixture : ::testing::Test {
    TestDesktop desktop;
    std::filesystem::path folder = desktop.DriveC() / "discs";
    HWND panel;
    CdEngine engine { HINSTANCE() };
    CdPlayList list { &engine, HINSTANCE() };
    Transport transport { FALSE, &engine, &list, RAKS_CDWAITING, TRUE };

    CdEngineFixture()
    {
        g_digits.clear();
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "CdTestPanel";
        RegisterClass(&plain);
        WNDCLASS led {};
        led.lpfnWndProc = &LedProc;
        led.lpszClassName = "CdTestLed";
        RegisterClass(&led);
        panel = CreateWindow("CdTestPanel", "CD", WS_OVERLAPPED, 0, 0, 550, 94, HWND(), HMENU(), HINSTANCE(), nullptr);
        // For a child window the menu argument carries the control id, which LedProc reads back
        // with GetDlgCtrlID and uses as the key into g_digits.
        for (int id : { IDC_MINUTES, IDC_SECONDS, IDC_ITEM_NUMBER })
            CreateWindow("CdTestLed", "", WS_CHILD, 0, 0, 10, 10, panel, HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    }
    // Shutdown comes first so that the poll timer and the device are gone before the panel's
    // window is destroyed.
    ~CdEngineFixture() override
    {
        engine.Shutdown();
        DestroyWindow(panel);
    }

    // The panel's start: the list makes the device, then the transport and the engine start.
    BOOL Open(const std::string& disc)
    {
        // The drive must be described before list.Init, because that call makes the device and the
        // device looks at the drive. Start answers 0 if there is no usable device by then.
        cdtest::SetUpDrive(folder, disc);
        list.Init(panel);
        transport.Init(panel);
        return engine.Start(panel);
    }
    // Polls at once without moving the clock, so a test can check a change of state while the
    // playing position stands still.
    void Poll() { engine.Poll(); }
    // Moves time on and lets the poll timer's messages reach their procedure.
    void Advance(uint64_t ms)
    {
        desktop.Advance(ms);
        MSG msg;
        // The timer belongs to no window, so the filter has to be a null window. DispatchMessage
        // then calls CdPollTimerProc, which polls the engine.
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
};

} // namespace

// SetUpDrive describes a drive with a disc and SetCdDrives then takes the drive away. Start gives
// up before it sets the timer, so the id stays 0, while Shutdown still answers 1 and leaves no
// device.
TEST_F(CdEngineFixture, WithoutADriveTheUnitDoesNotStart)
{
    cdtest::SetUpDrive(folder, "three.cd");
    SetCdDrives({});
    list.Init(panel);
    EXPECT_EQ(engine.Start(panel), 0);
    EXPECT_EQ(engine.TimerId(), 0u);
    EXPECT_EQ(engine.Shutdown(), 1);
    EXPECT_EQ(engine.Device(), nullptr);
}

// Start puts the transport into RAKS_CDWAITING, and nothing is known of the disc until the timer
// first fires after kCdPollMs. That poll reports a stopped drive, which unlocks the transport and
// fills the list.
TEST_F(CdEngineFixture, TheFirstPollReportsTheDiscAndBuildsTheList)
{
    ASSERT_TRUE(Open("three.cd"));
    EXPECT_EQ(transport.State(), RAKS_CDWAITING);
    EXPECT_TRUE(transport.Locked());
    Advance(kCdPollMs);
    EXPECT_EQ(transport.State(), RAKS_ENDED);
    EXPECT_FALSE(transport.Locked());
    EXPECT_EQ(list.GetMode(), kModeNormal);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.DisplayNumber(), 1);
    EXPECT_EQ(g_digits[IDC_ITEM_NUMBER].back(), 1);
}

TEST_F(CdEngineFixture, PollMapsTheDriveToStates)
{
    ASSERT_TRUE(Open("three.cd"));
    Poll();
    struct Step {
        const char* what;
        std::function<void()> act;
        uint8_t state;
    } steps[] = {
        { "playing", [&] { transport.Play(); }, RAKS_PLAYING },
        { "paused", [&] { transport.Pause(); }, RAKS_PAUSED },
        { "stopped (Stop answers 1, the drive's stop reads 7)", [&] { EXPECT_EQ(transport.Stop(), RAKS_STOPPED); },
            RAKS_ENDED },
        { "door open", [&] { OpenCdTray(0); }, RAKS_CDNOTREADY },
        { "closed without a disc", [&] { InsertCd(0, ""); }, RAKS_CDNODISC },
        // The poll's position request sees the change first, so the next look finds the disc.
        { "a disc again", [&] { InsertCd(0, "ten.cd"); }, RAKS_ENDED },
    };
    // The steps run on one engine and build on each other: pausing needs the playing drive of the
    // step before, and inserting a disc needs the closed tray. Reordering them changes the
    // expected states.
    for (const Step& step : steps) {
        step.act();
        Poll();
        EXPECT_EQ(transport.State(), step.state) << step.what;
    }
    EXPECT_EQ(list.Count(), 10) << "the new disc's tracks";
}

TEST_F(CdEngineFixture, ThePlayingTimeIsShownAndAPauseKeepsIt)
{
    ASSERT_TRUE(Open("three.cd"));
    Poll();
    transport.Play();
    // 65 s into track 1, which lasts 200 s, reads as 1:05.
    Advance(65'000);
    EXPECT_EQ(g_digits[IDC_MINUTES].back(), 1);
    EXPECT_EQ(g_digits[IDC_SECONDS].back(), 5);
    transport.Pause();
    // The number of updates is compared, not the last value, because a paused poll sends minutes
    // of -1 and the LEDs must not be asked to show anything at all.
    size_t shown = g_digits[IDC_SECONDS].size();
    Advance(3'000);
    EXPECT_EQ(transport.State(), RAKS_PAUSED);
    EXPECT_EQ(g_digits[IDC_SECONDS].size(), shown) << "the time of the pause stays";

    ClearCdRequests();
    transport.Play();
    // A second play request would start the track over, so the paused case must go out as a resume
    // and not as 0x84.
    EXPECT_EQ(cdtest::CountCommand(kResume), 1u) << "Play while paused resumes";
    EXPECT_EQ(cdtest::CountCommand(kPlay), 0u);
}

TEST_F(CdEngineFixture, PlainOrderPlaysToTheEndAndTheListFollowsTheDrive)
{
    ASSERT_TRUE(Open("three.cd"));
    Poll();
    transport.Play();
    // The lead-out at 9:22.00 is 562 * 75 = 42150 frames. Less the 150 frames before sector 0 that
    // leaves 42000 sectors, counted from track 1 at sector 0.
    EXPECT_EQ(LastPlay(), (std::pair<int32_t, int32_t>(0, 42000))) << "track 1 to the lead-out";
    // Track 1 lasts 200 s. The extra 4 s pass the 3 s that the engine waits before it lets the
    // list follow the drive.
    Advance(200'000 + 4'000); // 4 s into track 2
    EXPECT_EQ(list.DisplayNumber(), 2);
    EXPECT_EQ(g_digits[IDC_ITEM_NUMBER].back(), 2);
    EXPECT_EQ(transport.State(), RAKS_PLAYING);
}

TEST_F(CdEngineFixture, ADiscWhoseFirstTrackIsNotOnePlaysFromItsFirstTrack)
{
    std::filesystem::create_directories(folder);
    // The tracks are numbered 3 and 4 on the disc, yet the list shows them as 1 and 2. The
    // lead-out at 8:22.00 is 37650 frames, less 150 gives the 37500 sectors expected below.
    std::ofstream(folder / "late.cd") << "track 3 0:02.00\ntrack 4 3:22.00\nleadout 8:22.00\n";
    ASSERT_TRUE(Open("late.cd"));
    Advance(kCdPollMs);
    EXPECT_EQ(transport.State(), RAKS_ENDED);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(g_digits[IDC_ITEM_NUMBER].back(), 1);
    transport.Play();
    EXPECT_EQ(LastPlay(), (std::pair<int32_t, int32_t>(0, 37500))) << "the first track to the lead-out";
    Advance(200'000 + 4'000); // 4 s into the second track
    EXPECT_EQ(transport.State(), RAKS_PLAYING);
    EXPECT_EQ(list.DisplayNumber(), 2);
    EXPECT_EQ(g_digits[IDC_SECONDS].back(), 4);
}

TEST_F(CdEngineFixture, AStoredPlayListPlaysOneTrackAtATime)
{
    cdtest::SetUpDrive(folder, "ten.cd");
    {
        // This device serves only to learn the disc's id, under which the play list is stored. Its
        // block ends before Open makes the engine's own device.
        CdDevice probe;
        const uint8_t tracks[] = { 5, 3, 7, 0 };
        DiscDatabase::WritePlayList(probe.GetDiscId(), tracks);
    }
    ASSERT_TRUE(Open("ten.cd"));
    Poll();
    EXPECT_EQ(list.GetMode(), kModePlayList);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.DisplayNumber(), 5);
    EXPECT_EQ(engine.Track(), 5);
    char seconds[16];
    // Index 1 is the second entry of the stored list, track 3. Its 7510 sectors at 75 a second are
    // 100.13 s, shown as whole seconds.
    SendMessage(list.Names(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(seconds));
    EXPECT_STREQ(seconds, "100") << "track 3 is 1:40.10 long";

    transport.Play();
    // Track 5 starts at 4 * 7510 sectors and plays alone.
    EXPECT_EQ(LastPlay(), (std::pair<int32_t, int32_t>(4 * 7510, 7510)));
    // Track 5 ends after 100.13 s, so the poll at 101 s finds the drive stopped and the transport
    // goes on to the list's next entry, track 3, at sector 2 * 7510 = 15020.
    Advance(101'000);
    EXPECT_EQ(engine.Track(), 3) << "the transport stepped on when the track ended";
    EXPECT_EQ(LastPlay().first, 2 * 7510);
}

TEST_F(CdEngineFixture, WindButtonsSeekOnPressOnlyWhilePlaying)
{
    ASSERT_TRUE(Open("three.cd"));
    Poll();
    ClearCdRequests();
    transport.Forward(CN_PRESSED);
    EXPECT_EQ(cdtest::CountCommand(kPlay), 0u) << "stopped";
    transport.Play();
    Advance(10'000);
    // Neither another notification code nor the release may seek, even though the drive is
    // playing. Otherwise one click would wind twice.
    for (WORD code : { WORD(2), CN_RELEASED }) {
        ClearCdRequests();
        transport.Forward(code);
        EXPECT_EQ(cdtest::CountCommand(kPlay), 0u) << code;
    }
    ClearCdRequests();
    transport.Forward(CN_PRESSED);
    // Track 1 starts at sector 0, so 10 s played plus 5 s is 15 * 75 = 1125. No time passes before
    // the rewind, which therefore lands at 10 s, sector 750.
    EXPECT_EQ(LastPlay().first, 15 * 75);
    transport.Rewind(CN_PRESSED);
    EXPECT_EQ(LastPlay().first, 10 * 75);
}

TEST_F(CdEngineFixture, EjectWorksWhileLocked)
{
    ASSERT_TRUE(Open("three.cd"));
    ASSERT_TRUE(transport.Locked());
    // The click goes to the engine's own handler, not through the transport, so the lock has no
    // say. The notification code travels in the high word of lParam.
    engine.HandleMessage(panel, WM_COMMAND, IDC_EJECT, MAKELPARAM(0, CN_PRESSED));
    EXPECT_FALSE(CdDriveState(0).trayOpen) << "only the release ejects";
    EXPECT_EQ(engine.HandleMessage(panel, WM_COMMAND, IDC_EJECT, MAKELPARAM(0, CN_RELEASED)), 0);
    EXPECT_TRUE(CdDriveState(0).trayOpen);
    Poll();
    EXPECT_EQ(transport.State(), RAKS_CDNOTREADY);
    // Once the poll has seen the open door the list has no current item, and Play sends the drive
    // nothing.
    EXPECT_EQ(list.Current(), -1);
    ClearCdRequests();
    transport.Play();
    EXPECT_EQ(cdtest::CountCommand(kPlay), 0u);
}

TEST_F(CdEngineFixture, TheModeButtonCycles)
{
    ASSERT_TRUE(Open("three.cd"));
    Poll();
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        uint16_t mode = list.GetMode();
        // NextMode only works out the following mode and writes it into its argument. SetMode puts
        // it into force, so the next turn of the loop starts from there.
        list.NextMode(mode);
        list.SetMode(mode);
        modes.push_back(mode);
    }
    EXPECT_EQ(modes, (std::vector<int> { 4, 11, 9, 1 }));
}

TEST_F(CdEngineFixture, EditingWithoutADiscIsRefused)
{
    cdtest::SetUpDrive(folder, "");
    list.Init(panel);
    transport.Init(panel);
    // An empty tray does not keep the engine from starting, since only a missing or unusable
    // device does. The poll then reports RAKS_CDNODISC.
    ASSERT_TRUE(engine.Start(panel));
    Poll();
    EXPECT_EQ(transport.State(), RAKS_CDNODISC);
    EXPECT_EQ(list.Edit(), 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text, "There is no disc in the drive.");
    EXPECT_EQ(desktop.MessageBoxes()[0].caption, "CD");
}
