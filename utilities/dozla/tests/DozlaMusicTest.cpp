// DOZLA's music through the "sequencer" device: the calls it makes, the songs that follow one
// another on the device's notifications, and the subclass procedure's word to the hidden window.

#include "Dozla.h"
#include "platform/Profile.h"
#include "platform/Windows.h"
#include "platform/testing/MciLog.h"
#include "platform/testing/MidiFileBuilder.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::testing;
using namespace dozla;

namespace {

// Global because a window procedure is a plain function with no access to the fixture.
std::vector<UINT> g_heard; // messages the test windows got

// Serves as the hidden window's procedure and, in the last test, as the saver's too. Both write to
// one list, so its order shows who heard a message first.
LRESULT HearingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_heard.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a fresh program state, a window that only records, and two MIDI files on either
// side of the one-second limit: 3000 ms and 800 ms.
class DozlaMusicTest : public ::testing::Test {
protected:
    DozlaMusicTest()
    {
        // `g_program` outlives a test, so anything left by the previous one is wiped first.
        g_program = Program {};
        g_heard.clear();
        WNDCLASS wc {};
        wc.lpfnWndProc = &HearingProc;
        wc.lpszClassName = "Hearing";
        RegisterClass(&wc);
        m_window = CreateWindow("Hearing", "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
        // This window does not run MYWNDPROC, so a notification from the device starts no further
        // song unless a test calls that procedure itself.
        g_program.notifyWindow = m_window;
        WriteTestFile(m_desktop.DriveC() / "LONG.MID", MidiFileWithNotes({ { 0, 60, 0, 500 } }, 3000));
        WriteTestFile(m_desktop.DriveC() / "SHORT.MID", MidiFileWithNotes({ { 0, 62, 0, 500 } }, 800));
        ClearMciCalls();
    }
    ~DozlaMusicTest() override
    {
        // The destructor's body runs before the members are destroyed, so the song is closed while
        // `m_desktop` still exists.
        StopMusic();
        DestroyWindow(m_window);
    }
    // Reduces the log to its command codes, so a test can compare a whole sequence at once.
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const MciCall& call : MciCalls())
            messages.push_back(call.message);
        return messages;
    }

    TestDesktop m_desktop;
    HWND m_window;
};

// The order matters as much as the commands: the time format is set before the length is asked, or
// the length would come in another unit.
TEST_F(DozlaMusicTest, ASongIsOpenedInMillisecondsMeasuredAndPlayedWithNotification)
{
    PlayMidiFile(m_window, "C:\\LONG.MID");
    const std::vector<MciCall>& calls = MciCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].message, UINT(MCI_OPEN));
    EXPECT_EQ(calls[0].flags, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT);
    EXPECT_EQ(calls[0].element, "C:\\LONG.MID");
    EXPECT_EQ(calls[1].message, UINT(MCI_SET));
    EXPECT_EQ(calls[1].flags, MCI_SET_TIME_FORMAT);
    EXPECT_EQ(calls[1].item, MCI_FORMAT_MILLISECONDS);
    EXPECT_EQ(calls[2].message, UINT(MCI_STATUS));
    EXPECT_EQ(calls[2].flags, MCI_STATUS_ITEM);
    EXPECT_EQ(calls[2].item, MCI_STATUS_LENGTH);
    EXPECT_EQ(calls[3].message, UINT(MCI_PLAY));
    EXPECT_EQ(calls[3].flags, MCI_NOTIFY);
    for (const MciCall& call : calls)
        EXPECT_EQ(call.result, 0u);
    EXPECT_TRUE(g_program.songOpen);

    CloseSequencer();
    // The log was not cleared, so the first four commands appear again and the stop and close sit
    // at indexes 4 and 5.
    EXPECT_EQ(Messages(), (std::vector<UINT> { MCI_OPEN, MCI_SET, MCI_STATUS, MCI_PLAY, MCI_STOP, MCI_CLOSE }));
    EXPECT_EQ(MciCalls()[4].flags, MCI_WAIT);
    EXPECT_EQ(MciCalls()[5].flags, MCI_WAIT);
    EXPECT_FALSE(g_program.songOpen);
}

// At 800 ms the song is under the limit of 1000, so it is opened and measured but closed in place
// of being played.
TEST_F(DozlaMusicTest, ASongUnderOneSecondIsClosedAndNothingFollows)
{
    PlayMidiFile(m_window, "C:\\SHORT.MID");
    EXPECT_EQ(Messages(), (std::vector<UINT> { MCI_OPEN, MCI_SET, MCI_STATUS, MCI_CLOSE }));
    EXPECT_EQ(MciCalls()[3].flags, MCI_WAIT);
    EXPECT_FALSE(g_program.songOpen);
    // Running well past the file's 800 ms shows that no note was left waiting to sound.
    m_desktop.Advance(5000);
    EXPECT_TRUE(m_desktop.Midi().ShortMessages().empty());
}

// Null and the empty string return before the device is reached, so the log holds one open, from
// the missing file. No close follows it, since a failed open leaves nothing to close.
TEST_F(DozlaMusicTest, AMissingFileOrNoPathPlaysNothing)
{
    PlayMidiFile(m_window, nullptr);
    PlayMidiFile(m_window, "");
    PlayMidiFile(m_window, "C:\\GONE.MID");
    ASSERT_EQ(Messages(), std::vector<UINT> { MCI_OPEN });
    EXPECT_EQ(MciCalls()[0].result, MCIERR_FILE_NOT_FOUND);
    EXPECT_FALSE(g_program.songOpen);
}

TEST_F(DozlaMusicTest, TheSongsEndStartsTheNextAndOtherNotificationsAreIgnored)
{
    WritePrivateProfileString(kSection, "Midi", "C:\\LONG.MID", kIniFile);
    StartMusic();
    ClearMciCalls();
    // Called directly because `m_window` has another procedure. The last argument is not read in
    // this case.
    MYWNDPROC(m_window, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 1);
    MYWNDPROC(m_window, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, 1);
    EXPECT_TRUE(MciCalls().empty());
    MYWNDPROC(m_window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);
    // The list holds one song, so the next one is the same file: two commands end it and four
    // start it again.
    EXPECT_EQ(Messages(), (std::vector<UINT> { MCI_STOP, MCI_CLOSE, MCI_OPEN, MCI_SET, MCI_STATUS, MCI_PLAY }));
}

// The setup dialog keeps up to 199 characters: the one song goes to the device whole, never cut
// into the name of another file.
TEST_F(DozlaMusicTest, TheOneSongsPathReachesTheDeviceWhole)
{
    // 143 is the longest name a play list entry may have, 150 is past that limit, and 199 is the
    // longest path the setting holds.
    for (size_t length : { 100, 143, 150, 199 }) {
        // "C:\" and ".MID" take 7 characters, so a length of 199 needs 192 letters between them.
        const std::string path = "C:\\" + std::string(length - 7, 'M') + ".MID";
        ASSERT_EQ(path.size(), length);
        WritePrivateProfileString(kSection, "Midi", path.c_str(), kIniFile);
        // Cleared in each round, so index 0 is this path's open command.
        ClearMciCalls();
        StartMusic();
        ASSERT_FALSE(MciCalls().empty()) << length;
        EXPECT_EQ(MciCalls()[0].message, UINT(MCI_OPEN)) << length;
        // No file of this name is created; what counts is the path handed to the device, not
        // whether it plays.
        EXPECT_EQ(MciCalls()[0].element, path) << length;
        StopMusic();
    }
}

TEST_F(DozlaMusicTest, TheOneSongPlaysRoundAndRoundOnTheDevicesOwnNotifications)
{
    // The hidden window's procedure hears the device, so the music goes on by itself.
    WNDCLASS wc {};
    wc.lpfnWndProc = &MYWNDPROC;
    wc.lpszClassName = "ScreenSaverClass";
    RegisterClass(&wc);
    // Takes the fixture's window's place as the one notified, so that MYWNDPROC gets the device's
    // messages.
    g_program.notifyWindow = CreateWindow("ScreenSaverClass", "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    WritePrivateProfileString(kSection, "Midi", "C:\\LONG.MID", kIniFile);
    StartMusic();
    // The callback delivers whatever is queued and returns false, so the run lasts for the full
    // 7000 ms.
    m_desktop.RunUntil([] {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
        return false;
    }, 7000);
    size_t noteOns = 0;
    // The low byte is the status and the third byte the velocity: 0x403C90 is a note-on for note
    // 0x3C with velocity 0x40. A note-on with velocity 0 means note-off and is not counted.
    for (auto [ms, message] : m_desktop.Midi().ShortMessages())
        if ((message & 0xF0) == 0x90 && (message >> 16) & 0x7F)
            ++noteOns;
    // A fourth start would come at 9000 ms, after the run has ended.
    EXPECT_EQ(noteOns, 3u); // at 0, 3000 and 6000 ms
    StopMusic();
    // The fixture's destructor destroys only `m_window`, so this second window is removed here.
    DestroyWindow(g_program.notifyWindow);
}

TEST_F(DozlaMusicTest, EveryInputMessageTellsTheHiddenWindowOnceAndStillReachesTheSaver)
{
    // Takes the place of the saver's own procedure, to which SUBPROC passes the message on.
    g_program.savedProc = &HearingProc;
    std::vector<UINT> input;
    // Steps through each value of both ranges, ends included, so a narrowed range in
    // IsInputMessage would show.
    for (UINT m = WM_MOUSEMOVE; m <= WM_MBUTTONDBLCLK; ++m)
        input.push_back(m);
    for (UINT m = WM_KEYDOWN; m <= WM_KEYLAST; ++m)
        input.push_back(m);
    for (UINT m : input) {
        g_heard.clear();
        SUBPROC(m_window, m, 0, 0);
        // WM_USER stands first because it is sent, and so handled, before the saver's procedure is
        // called.
        EXPECT_EQ(g_heard, (std::vector<UINT> { WM_USER, m })) << std::hex << m;
    }
    // The values just outside both ranges catch a bound that is off by one; these messages reach
    // the saver and leave the music alone.
    for (UINT m : { WM_PAINT, WM_TIMER, UINT(WM_MOUSEMOVE - 1), UINT(WM_MBUTTONDBLCLK + 1), UINT(WM_KEYDOWN - 1),
             UINT(WM_KEYLAST + 1) }) {
        g_heard.clear();
        SUBPROC(m_window, m, 0, 0);
        EXPECT_EQ(g_heard, std::vector<UINT> { m }) << std::hex << m;
    }
    // Without a saved procedure the message ends here; without the hidden window nobody is told.
    g_program.savedProc = nullptr;
    g_heard.clear();
    // The hidden window is told before the saved procedure is checked, so WM_USER is still heard
    // although the result is 0.
    EXPECT_EQ(SUBPROC(m_window, WM_KEYDOWN, 0, 0), 0);
    EXPECT_EQ(g_heard, std::vector<UINT> { WM_USER });
    // IsWindow is false for a null handle, so SUBPROC sends no WM_USER and the key goes straight
    // to the saver.
    g_program.notifyWindow = HWND();
    g_program.savedProc = &HearingProc;
    g_heard.clear();
    SUBPROC(m_window, WM_KEYDOWN, 0, 0);
    EXPECT_EQ(g_heard, std::vector<UINT> { WM_KEYDOWN });
}

} // namespace
