// The MIDI input dialog: which devices it lists and preselects, and what its OK stores.

#include "AppTest.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/MidiInputDialog.h"

#include "engine/Song.h"
#include "sequencer/core/SettingsStore.h"

#include "controls/Fadro.h"
#include "platform/Controls.h"
#include "platform/Windows.h"
#include "rack/QorDialog.h"
#include "sequencer/app/DialogKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::testing::MidiCapture;
using platform::testing::MidiInDeviceSpec;

// Works the dialog through window messages, as a user would, against a list of capture devices,
// then reads back the combo box and the stored setting. Devices comes before Open, so the dialog
// is built with that list in place. Ok leaves the window up, so a test still calls Close. The
// setting outlasts the dialog, which lets a second Open show whether the stored name is found
// again.
class MidiInputDialogTest : public AppTest {
protected:
    void Devices(std::vector<MidiInDeviceSpec> ins)
    {
        m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, MidiCapture::DefaultMapper(), std::move(ins));
    }
    void Open()
    {
        m_dialog = std::make_unique<MidiInputDialog>();
        ParkDialogObject(m_dialog.get());
        m_window = CreateSequencerDialog(m_program, "DRIVERS", m_mainWindow, RakSlotDlgProc);
        ASSERT_TRUE(m_window);
    }
    void Close()
    {
        // The window goes first, so the dialog object is still alive for the messages
        // DestroyWindow sends.
        DestroyWindow(m_window);
        m_dialog.reset();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        // A failed count is CB_ERR, which is negative, so the loop does not run and the result is
        // empty.
        const auto count = SendDlgItemMessage(m_window, IDC_INPUT_DEVICES, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[96] = {};
            SendDlgItemMessage(m_window, IDC_INPUT_DEVICES, CB_GETLBTEXT, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    LRESULT Selected() const { return SendDlgItemMessage(m_window, IDC_INPUT_DEVICES, CB_GETCURSEL, 0, 0); }
    void Ok(int entry)
    {
        // CB_SETCURSEL raises no CBN_SELCHANGE, so the dialog gets no notice of the choice before
        // the OK command.
        SendDlgItemMessage(m_window, IDC_INPUT_DEVICES, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessage(m_window, WM_COMMAND, IDOK, MAKELPARAM(0, CN_CLICKED));
    }
    std::string Stored() const
    {
        char text[96] = {};
        // The empty default keeps a setting that was never written apart from a stored "none".
        ReadSettingString(CFG_MIDI_IN, "", text, sizeof text);
        return text;
    }

    std::unique_ptr<MidiInputDialog> m_dialog;
    HWND m_window;
};

TEST_F(MidiInputDialogTest, WithNoInputDevicesOnlyNoneIsListedAndSelected)
{
    Devices({});
    Open();
    EXPECT_EQ(Entries(), (std::vector<std::string> { "(None)" }));
    EXPECT_EQ(Selected(), 0);
    Close();
}

TEST_F(MidiInputDialogTest, TrailingBlanksAreTrimmedWhenListedStoredAndFoundAgain)
{
    MidiInDeviceSpec keys;
    keys.name = "Keys   ";
    MidiInDeviceSpec hidden;
    hidden.name = "Wave In";
    hidden.mid = 30;
    hidden.extendedKind = 2;
    MidiInDeviceSpec taken;
    taken.name = "Pads";
    taken.mid = 30;
    taken.extendedKind = 1;
    Devices({ hidden, keys, taken });
    Open();
    // The first device, "Wave In", is left out, so list entry 0 is device 1: positions in the list
    // are not device numbers.
    EXPECT_EQ(Entries(), (std::vector<std::string> { "Keys", "Pads", "(None)" }));
    Ok(0);
    EXPECT_EQ(Stored(), "Keys");
    Close();
    Open();
    EXPECT_EQ(Selected(), 0);
    Close();
}

TEST_F(MidiInputDialogTest, OkOnNoneStoresNoneAndShowsNoneAgainWithoutMarkingTheSong)
{
    Devices({ MidiCapture::DefaultIn() });
    TheSong().modified = 0;
    Open();
    // One device plus "(None)" makes two entries, so index 1 below is "(None)".
    ASSERT_EQ(Entries().size(), 2u);
    Ok(1);
    EXPECT_EQ(Stored(), "none");
    EXPECT_EQ(TheSong().modified, 0) << "reopening the devices is no change of the song";
    Close();
    Open();
    EXPECT_EQ(Selected(), 1);
    Close();
}

TEST_F(MidiInputDialogTest, TheDeviceFlagLastsAsLongAsTheDialogObject)
{
    Devices({});
    Open();
    EXPECT_TRUE(Objects().deviceDialog);
    Close();
    EXPECT_FALSE(Objects().deviceDialog);
}

} // namespace
