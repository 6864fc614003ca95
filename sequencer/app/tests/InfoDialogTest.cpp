// The Info dialog of a mixer strip, run modeless so the test can work it: transpose heard at once and
// taken back by Cancel, the patch auditioned and restored, names kept only by OK; and the width of the
// track-name tip.

#include "MixerTestSupport.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/InfoDialog.h"
#include "sequencer/app/mixer/PatchNames.h"
#include "sequencer/app/mixer/TrackNameTip.h"

#include "engine/Song.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"

#include "controls/Fadro.h"
#include "platform/Controls.h"
#include "platform/Profile.h"
#include "platform/Windows.h"
#include "platform/testing/FileSizeLimit.h"
#include "rack/QorDialog.h"
#include "sequencer/app/DialogKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts two tracks on channel 2, counted from zero: track 0 is "Piano" with transpose 0, track 1
// has transpose 5. The helpers change a control and then send the notification a user's action
// would raise.
class InfoDialogTest : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(InstallPatchNames());
        AddTrack(0, 2, {});
        AddTrack(1, 2, {});
        TheSong().tracks->At(1)->transpose = 5;
        ASSERT_TRUE(TheSong().tracks->SetName(0, "Piano", false));
        ASSERT_EQ(OpenDevices(OD_MIDIOUT) & ODR_NO_OUTPUT, 0);
        // Drops the notices of the set-up, so a test sees only its own.
        TakeNotices();
    }
    void TearDown() override
    {
        // A test may have closed the dialog already. One still open goes before the devices close
        // and before m_dialog, which it uses, is destroyed.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        CloseDevices();
        MixerTest::TearDown();
    }
    void Open()
    {
        // The create call has no argument for the dialog object, so it is parked beforehand.
        ParkDialogObject(&m_dialog);
        m_window = CreateSequencerDialog(m_program, MAKEINTRESOURCE(kInfoDialogTemplate), m_mainWindow, RakSlotDlgProc);
        ASSERT_TRUE(m_window);
        // From here on Sent() lists only what the test's own steps send.
        m_desktop.Midi().ClearRecords();
    }
    void Send(int id, WORD code)
    {
        // The 16-bit layout of WM_COMMAND: the id alone in wParam, the control's handle in the low
        // word of lParam and the code in the high word.
        SendMessage(m_window, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(m_window, id).value, code));
    }
    void SelectTrack(int index)
    {
        // LB_SETCURSEL raises no LBN_SELCHANGE, so it is sent by hand; the same holds for
        // CB_SETCURSEL in ChoosePatch.
        SendDlgItemMessage(m_window, IDC_INFO_TRACKS, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Send(IDC_INFO_TRACKS, LBN_SELCHANGE);
    }
    void SetField(int id, int value)
    {
        SendDlgItemMessage(m_window, id, CM_SETVALUE, 0, value);
        Send(id, CN_VALUECHANGED);
    }
    void ChoosePatch(int entry)
    {
        SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        Send(IDC_INFO_PATCHES, CBN_SELCHANGE);
    }
    std::vector<DWORD> Sent()
    {
        std::vector<DWORD> messages;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages())
            messages.push_back(message);
        return messages;
    }
    ChannelSetting& Setting() { return *TheSong().tracks->SettingsOf(0, 2); }

    InfoDialog m_dialog { 2, 0 };
    HWND m_window;
};

// Both parts carry the sign of the whole: -13 is -1 octave and -1 semitone, not -2 and 11.
TEST(TransposeSplit, SplitsTowardZeroAndRebuilds)
{
    struct Case {
        int8_t transpose;
        int16_t octave;
        int16_t semitone;
    };
    for (const Case c : { Case { -13, -1, -1 }, Case { 13, 1, 1 }, Case { -1, 0, -1 }, Case { 24, 2, 0 },
             Case { 127, 10, 7 }, Case { -128, -10, -8 } }) {
        const TransposeSplit split = SplitTranspose(c.transpose);
        EXPECT_EQ(split.octave, c.octave) << int(c.transpose);
        EXPECT_EQ(split.semitone, c.semitone) << int(c.transpose);
        EXPECT_EQ(JoinTranspose(split.octave, split.semitone), c.transpose);
    }
    // 10 * 12 + 11 is 131, which is held to 127; the negative extreme, -131, is held to -128.
    EXPECT_EQ(JoinTranspose(10, 11), 127) << "the fields' extremes stay within a byte";
    EXPECT_EQ(JoinTranspose(-10, -11), -128);
}

// The tip is 6 wider than the name but at least 28: 21 would give 27 and is raised, 22 gives just
// 28, and 40 gives 46.
TEST(TrackNameTipWidth, NarrowNamesGetTheSmallestTip)
{
    EXPECT_EQ(TrackNameTip::WidthFor(5), 28);
    EXPECT_EQ(TrackNameTip::WidthFor(21), 28);
    EXPECT_EQ(TrackNameTip::WidthFor(22), 28);
    EXPECT_EQ(TrackNameTip::WidthFor(40), 46);
}

// A first start that cannot write the whole list (a full disk, a file-size limit) must not leave a
// cut-off one behind, which no later start would replace.
TEST_F(MixerTest, APatchListCutOffByAFailedWriteIsWrittenWholeByTheNextStart)
{
    char path[kPatchPathSize] = {};
    ASSERT_TRUE(PatchFilePath(path));
    {
        // The limit lasts only for this block, so the second install can write the whole list.
        const platform::testing::FileSizeLimit limit(512);
        ASSERT_TRUE(limit.Set());
        EXPECT_FALSE(InstallPatchNames());
    }
    ASSERT_TRUE(InstallPatchNames());
    char last[50] = {};
    // With an empty default, a list cut off before entry 128 reads as an empty string.
    GetPrivateProfileString("DEVICE", "128", "", last, sizeof last, path);
    EXPECT_STRNE(last, "") << "the list's last patch";
}

TEST_F(InfoDialogTest, ListsTheChannelsTracksAndTheGeneralMidiPatches)
{
    Open();
    char caption[32] = {};
    GetWindowText(m_window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Channel 3");
    EXPECT_EQ(SendDlgItemMessage(m_window, IDC_INFO_TRACKS, LB_GETCOUNT, 0, 0), 2);
    // The 128 patches follow one entry for no program, so entry n stands for program n - 1.
    EXPECT_EQ(SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_GETCOUNT, 0, 0), 129);
    char entry[64] = {};
    SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "1   Acoustic Grand Piano");
    EXPECT_EQ(SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_GETCURSEL, 0, 0), 1) << "program 0 of the channel";
    char name[64] = {};
    GetDlgItemText(m_window, IDC_INFO_NAME, name, sizeof name);
    EXPECT_STREQ(name, "Piano");
}

TEST_F(InfoDialogTest, CancelRestoresTheTransposeWithOneNoticePerChangedTrack)
{
    Open();
    SetField(IDC_INFO_OCTAVE, 1);
    EXPECT_EQ(TheSong().tracks->At(0)->transpose, 12) << "heard at once";
    SelectTrack(1);
    EXPECT_EQ(SendDlgItemMessage(m_window, IDC_INFO_SEMITONE, CM_GETVALUE, 0, 0), 5);
    SetField(IDC_INFO_SEMITONE, -3);
    // Octave and semitone add up: -1 * 12 - 3 is -15.
    SetField(IDC_INFO_OCTAVE, -1);
    EXPECT_EQ(TheSong().tracks->At(1)->transpose, -15);
    // Drops the notices of the edits. Track 1 was edited twice, yet Cancel must report it once.
    TakeNotices();
    Send(IDCANCEL, CN_CLICKED);
    EXPECT_EQ(TheSong().tracks->At(0)->transpose, 0);
    EXPECT_EQ(TheSong().tracks->At(1)->transpose, 5);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 0, CHG_TRANSPOSE, 0 }, { 1, CHG_TRANSPOSE, 0 } }));
}

TEST_F(InfoDialogTest, ChoosingAPatchAuditionsItAndCancelSendsTheStoredProgramAgain)
{
    Setting().program = 10;
    Open();
    ChoosePatch(20);
    Send(IDCANCEL, CN_CLICKED);
    // The status is in the low byte, the program above it: 0xC2 is a program change on channel 2,
    // entry 20 sends program 19 (0x13), and Cancel sends the stored 10 (0x0A).
    EXPECT_EQ(Sent(), (std::vector<DWORD> { 0x13C2, 0x0AC2 }));
    EXPECT_EQ(Setting().program, 10) << "nothing is stored";
}

TEST_F(InfoDialogTest, WithNoStoredProgramCancelSendsNothing)
{
    // Must be set before Open, which picks the entry from it; with no program stored, Cancel has
    // none to send again.
    Setting().program = kSettingNotSet;
    Open();
    EXPECT_EQ(SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_GETCURSEL, 0, 0), 0);
    Send(IDCANCEL, CN_CLICKED);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InfoDialogTest, OkWithTheFirstEntryStoresNoProgramAndKeepsTypedNames)
{
    Setting().program = 10;
    Open();
    // No CBN_SELCHANGE follows, so nothing is auditioned and OK has to read the selection from the
    // list itself.
    SendDlgItemMessage(m_window, IDC_INFO_PATCHES, CB_SETCURSEL, 0, 0);
    SetDlgItemText(m_window, IDC_INFO_NAME, "Grand");
    Send(IDOK, CN_CLICKED);
    EXPECT_EQ(Setting().program, kSettingNotSet);
    EXPECT_STREQ(TheSong().tracks->At(0)->name, "Grand");
}

TEST_F(InfoDialogTest, CancelDropsTypedNames)
{
    Open();
    // An edit control raises EN_CHANGE itself when its text is set, so the dialog hears of it
    // without Send.
    SetDlgItemText(m_window, IDC_INFO_NAME, "Grand");
    char line[64] = {};
    SendDlgItemMessage(m_window, IDC_INFO_TRACKS, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "Grand") << "the list follows the typing";
    Send(IDCANCEL, CN_CLICKED);
    EXPECT_STREQ(TheSong().tracks->At(0)->name, "Piano");
}

TEST_F(InfoDialogTest, WithNoTrackSelectedTheFieldsChangeNothing)
{
    Open();
    Send(IDC_INFO_TRACKS, LBN_SELCANCEL);
    EXPECT_EQ(m_dialog.Current(), -1);
    // The 'x' shows that the empty name was really read and not left over from the buffer.
    char name[16] = { 'x' };
    GetDlgItemText(m_window, IDC_INFO_NAME, name, sizeof name);
    EXPECT_STREQ(name, "");
    SetField(IDC_INFO_OCTAVE, 2);
    SetDlgItemText(m_window, IDC_INFO_NAME, "Other");
    EXPECT_EQ(TheSong().tracks->At(0)->transpose, 0);
    // The dialog's own entries are checked too, since OK would carry a stray edit in them to the
    // track.
    EXPECT_EQ(m_dialog.Entries()[0].octave, 0);
    EXPECT_STREQ(m_dialog.Entries()[0].name, "Piano");
}

} // namespace
