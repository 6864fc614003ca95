// The "sequencer" device: songs read from MIDI files played through the Mapper on virtual time,
// with their length, position and notifications, and the files and commands it refuses.

#include "platform/Mci.h"
#include "platform/Windows.h"
#include "platform/testing/MidiFileBuilder.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

using namespace platform::testing;

namespace {

// Opens MIDI files on the test's drive C through mciSendCommand, plays them while the test moves
// the clock, and compares the time-stamped messages that reach the MIDI output. The end of a song
// is announced by a window message, which NoticeProc stores in this list as result and device id.
// It arrives only when Pump dispatches the queue, so a test advances the clock, pumps and then
// looks here.
std::vector<std::pair<WPARAM, LPARAM>> g_notices;

// A window procedure is a plain function without access to the fixture, which is why the notices
// are kept in a global.
LRESULT NoticeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY)
        g_notices.emplace_back(wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class MciSequencerTest : public ::testing::Test {
protected:
    MciSequencerTest()
    {
        // The global outlives a single test, so notices of an earlier one would otherwise be
        // counted here.
        g_notices.clear();
        WNDCLASS wc {};
        wc.lpfnWndProc = &NoticeProc;
        wc.lpszClassName = "Notices";
        RegisterClass(&wc);
        m_window = CreateWindow("Notices", "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~MciSequencerTest() override { DestroyWindow(m_window); }
    // Copies the device id out even when opening fails, so callers must look at the returned error
    // first.
    MCIERROR Open(const char* path, MCIDEVICEID& id)
    {
        MCI_OPEN_PARMS open {};
        open.lpstrDeviceType = "sequencer";
        open.lpstrElementName = path;
        // The two flags tell the device which fields of the block are filled in: the type and the
        // file name.
        MCIERROR result = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
        id = open.wDeviceID;
        return result;
    }
    // Checks within itself that the query succeeds, so callers can compare the returned value
    // directly. Lengths and positions come in milliseconds, the format the tests leave unchanged.
    DWORD Status(MCIDEVICEID id, DWORD item)
    {
        MCI_STATUS_PARMS status {};
        status.dwItem = item;
        EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
        return status.dwReturn;
    }
    // With MCI_NOTIFY the command returns at once and the result goes later to the window named in
    // dwCallback.
    MCIERROR Play(MCIDEVICEID id)
    {
        MCI_PLAY_PARMS play {};
        play.dwCallback = m_window.value;
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    }
    // Dispatches until the queue is empty and does not wait for more, so it cannot hang when no
    // notice was posted.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
    }

    TestDesktop m_desktop;
    HWND m_window;
};

TEST_F(MciSequencerTest, PlaysTheNotesThroughTheMapperAndNotifiesTheEnd)
{
    // A note is given as channel, key, start and length: key 60 sounds from 100 to 300 and key 67
    // from 250 to 750. The song runs on to 1200, after the last note has ended.
    WriteTestFile(m_desktop.DriveC() / "SONG.MID", MidiFileWithNotes({ { 1, 60, 100, 200 }, { 1, 67, 250, 500 } }, 1200));
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("C:\\SONG.MID", id), 0u);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 1200u);
    // Starting at 50 rather than 0 separates song time from clock time: the first note, due at 100
    // in the song, must go out at 150.
    m_desktop.Advance(50);
    ASSERT_EQ(Play(id), 0u);
    m_desktop.Advance(400);
    // The position counts from the start of play, so it is 400 while the clock stands at 450.
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 400u);
    m_desktop.Advance(900);
    Pump();
    // In 0x643C91 the low byte 0x91 is note-on for channel 1, 0x3C is key 60 and 0x64 the
    // velocity. The matching note-off is 0x81 with the same key, sent at 50 + 300 = 350.
    EXPECT_EQ(m_desktop.Midi().ShortMessages(),
        (std::vector<std::pair<uint64_t, DWORD>> { { 150, 0x643C91 }, { 300, 0x644391 }, { 350, 0x3C81 },
            { 800, 0x4381 } }));
    EXPECT_EQ(m_desktop.Midi().Records().front().deviceId, MIDI_MAPPER);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0], std::make_pair(MCI_NOTIFY_SUCCESSFUL, MAKELPARAM(static_cast<WORD>(id), 0)));
    // The clock ran 1300 ms past the start, but the position stops at the song's length.
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1200u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, 0), 0u);
    EXPECT_EQ(mciSendCommand(id, MCI_STOP, 0, 0), MCIERR_INVALID_DEVICE_ID) << "closed";
}

TEST_F(MciSequencerTest, StoppingSilencesTheHeldNotesAndAbortsTheNotification)
{
    WriteTestFile(m_desktop.DriveC() / "SONG.MID", MidiFileWithNotes({ { 0, 60, 0, 5000 } }, 6000));
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("C:\\SONG.MID", id), 0u);
    ASSERT_EQ(Play(id), 0u);
    // The note would last until 5000, so it is still sounding when the stop comes at 1000. The
    // device has to send the note-off itself.
    m_desktop.Advance(1000);
    EXPECT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, 0), 0u);
    Pump();
    EXPECT_EQ(m_desktop.Midi().ShortMessages(), (std::vector<std::pair<uint64_t, DWORD>> { { 0, 0x643C90 }, { 1000, 0x3C80 } }));
    EXPECT_EQ(m_desktop.Midi().Records().back().kind, MidiOutRecord::Kind::Close);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].first, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 1000u);
    // This goes well beyond the song's end at 6000. The count must stay at two, showing that
    // nothing scheduled earlier is still sent.
    m_desktop.Advance(10000);
    EXPECT_EQ(m_desktop.Midi().ShortMessages().size(), 2u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciSequencerTest, RefusesWhatItCannotPlay)
{
    WriteTestFile(m_desktop.DriveC() / "TEXT.MID", "not a song at all");
    std::string cut = MidiFileWithNotes({ { 0, 60, 0, 100 } }, 500);
    // Taking five bytes off the end gives a file that begins as a proper song but breaks off,
    // unlike TEXT.MID, which is wrong from the first byte.
    WriteTestFile(m_desktop.DriveC() / "CUT.MID", cut.substr(0, cut.size() - 5));
    MCIDEVICEID id = 0;
    EXPECT_EQ(Open("C:\\NONE.MID", id), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(Open("C:\\TEXT.MID", id), MCIERR_INVALID_FILE);
    EXPECT_EQ(Open("C:\\CUT.MID", id), MCIERR_INVALID_FILE);
    // Opening a pipe for reading normally waits for a writer, and none comes here. The refusal
    // must therefore arrive without that wait, or the test would hang.
    ASSERT_EQ(mkfifo((m_desktop.DriveC() / "PIPE.MID").c_str(), 0600), 0);
    EXPECT_EQ(Open("C:\\PIPE.MID", id), MCIERR_INVALID_FILE);
    MCI_OPEN_PARMS open {};
    open.lpstrDeviceType = "cdaudio";
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&open)), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, 0), MCIERR_NULL_PARAMETER_BLOCK);
    EXPECT_EQ(mciSendCommand(77, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);

    // The remaining refusals concern commands, so they need a device that did open.
    WriteTestFile(m_desktop.DriveC() / "SONG.MID", MidiFileWithNotes({ { 0, 60, 0, 100 } }, 500));
    ASSERT_EQ(Open("C:\\SONG.MID", id), 0u);
    MCI_SET_PARMS set {};
    set.dwTimeFormat = 3;
    EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), MCIERR_BAD_TIME_FORMAT);
    // Waiting for the end of play is refused outright; the tests start songs with MCI_NOTIFY
    // instead.
    EXPECT_EQ(mciSendCommand(id, MCI_PLAY, MCI_WAIT, 0), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

// The second and third note-ons carry no status byte and rely on the 0x90 of the first, the third
// even across the tempo event. The delta time 0x81 0x70 means 1 * 128 + 112 = 240 ticks.
TEST_F(MciSequencerTest, ReadsTheRiffFormTempoChangesAndRunningStatus)
{
    // A quarter at 120 beats a minute, then two at 60: a note-on at each quarter, running status.
    std::string track = std::string("\x00\x90\x3C\x64", 4) + std::string("\x81\x70\x3E\x64", 4) // 240 ticks: 500 ms
        + std::string("\x00\xFF\x51\x03\x0F\x42\x40", 7) + std::string("\x81\x70\x40\x64", 4) // tempo 1 s a quarter
        + std::string("\x81\x70\xFF\x2F\x00", 5);
    // The strings are given explicit lengths because they contain zero bytes, which would
    // otherwise end them early. The header declares one track and 0xF0 = 240 ticks a quarter. The
    // track is 24 bytes long, so one byte holds its size.
    std::string smf = std::string("MThd\0\0\0\x06\0\0\0\x01\0\xF0", 14) + "MTrk" + std::string("\0\0\0", 3)
        + static_cast<char>(track.size()) + track;
    // The reader has to step over the LIST chunk to reach the song in "data". Chunk sizes are
    // little-endian here, the opposite of those inside the song, so the size byte comes before its
    // three zeros.
    std::string riff = "RIFF" + std::string(4, '\0') + "RMID" + "LIST" + std::string("\x02\0\0\0", 4) + "ab" + "data"
        + static_cast<char>(smf.size()) + std::string(3, '\0') + smf;
    WriteTestFile(m_desktop.DriveC() / "SONG.RMI", riff);
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open("C:\\SONG.RMI", id), 0u);
    // One quarter at the default tempo takes 500 ms, and the two after the tempo change take 1000
    // ms each.
    EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 2500u);
    ASSERT_EQ(Play(id), 0u);
    m_desktop.Advance(2600);
    // The notes still held at the end are silenced.
    EXPECT_EQ(m_desktop.Midi().ShortMessages(),
        (std::vector<std::pair<uint64_t, DWORD>> { { 0, 0x643C90 }, { 500, 0x643E90 }, { 1500, 0x644090 }, { 2500, 0x3C80 },
            { 2500, 0x3E80 }, { 2500, 0x4080 } }));
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

} // namespace
