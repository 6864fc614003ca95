// DOZLA's setup: the savers it offers from the Windows folder, and the dialog run with "/c" that
// keeps the choice in control.ini.

#include "DialogTestSupport.h"
#include "Dozla.h"
#include "SaverFileFixture.h"
#include "DozlaIds.h"
#include "SaverTable.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/MidiFileBuilder.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace platform::testing;
using namespace dozla;

namespace {

// What control.ini holds, read further than any setting goes.
std::string Setting(const char* key)
{
    char value[400] = "";
    GetPrivateProfileString(kSection, key, "", value, sizeof value, kIniFile);
    return value;
}

// The most characters of "Midi" setup writes.
constexpr size_t kStoredMidi = 199;

// The buffer is twice what setup stores, so a field that took too much would show it here and not
// be cut to fit.
std::string FieldText(HWND dialog)
{
    char text[400] = "";
    GetDlgItemText(dialog, IDC_MIDIFILE, text, sizeof text);
    return text;
}

// CB_GETLBTEXT takes no buffer size, so 128 bytes must cover the longest item a test puts in the
// list.
std::string ComboItem(HWND combo, int index)
{
    char text[128] = "";
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The constructor installs the built savers before a test fills the list. The combo box sorts its
// items, so a position in it need not match the position in m_table, which keeps the order of the
// search.
class SaverListTest : public ::testing::Test {
protected:
    SaverListTest()
    {
        m_desktop.InstallScreenSavers();
        m_combo = CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWN | CBS_SORT, 0, 0, 200, 100, Parent(), HMENU(1),
            HINSTANCE(), nullptr);
    }
    ~SaverListTest() override { FreeSaverTable(m_table); }
    // Makes a new window at each call and keeps only the latest in m_parent; the constructor calls
    // it once, while creating the combo box.
    HWND Parent()
    {
        m_parent = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        return m_parent;
    }
    // The name goes to the host's folder as it stands, so a test can also add one that doesn't fit
    // the 8.3 form.
    void AddSaver(const char* file, const std::string& description)
    {
        std::vector<uint8_t> bytes = SaverFile(description);
        WriteTestFile(m_desktop.WindowsDir() / file, std::string(bytes.begin(), bytes.end()));
    }
    int Count() { return static_cast<int>(SendMessage(m_combo, CB_GETCOUNT, 0, 0)); }
    int Selected() { return static_cast<int>(SendMessage(m_combo, CB_GETCURSEL, 0, 0)); }

    TestDesktop m_desktop;
    HWND m_parent;
    HWND m_combo;
    SaverTable m_table;
};

TEST_F(SaverListTest, OffersTheOtherSaversButNotItselfNorOtherPrograms)
{
    AddSaver("MAZE.SCR", "SCRNSAVE : Maze");
    AddSaver("TOOL.SCR", "A tool that is no saver");
    WriteTestFile(m_desktop.WindowsDir() / "BROKEN.SCR", "MZ but nothing more");
    AddSaver("COPY.SCR", "SCRNSAVE : Quorvan Audio"); // DOZLA under another name
    AddSaver("LONGNAMED.SCR", "SCRNSAVE : Not 8.3"); // a host name DOS never sees
    ASSERT_TRUE(FillSaverList(m_table, m_combo, "MAZE.SCR"));
    // Of the savers only Maze and Night Sky remain. DOZLA.SCR and COPY.SCR drop out by their
    // shared description, TOOL.SCR lacks the SCRNSAVE prefix, BROKEN.SCR has no complete header,
    // and LONGNAMED has nine letters before the dot.
    ASSERT_EQ(Count(), 2);
    // The item is everything after the colon, so the blank in front belongs to the name and must
    // be there when a saver is looked up by its text.
    EXPECT_EQ(ComboItem(m_combo, 0), " Maze");
    EXPECT_EQ(ComboItem(m_combo, 1), " Night Sky");
    EXPECT_EQ(Selected(), 0);
    char file[kSaverFileSize];
    SetWindowText(m_combo, " Night Sky");
    GetSelectedSaverFile(m_table, file, sizeof file);
    EXPECT_STREQ(file, "NIGHTSKY.SCR");
    // A text that matches no entry gives an empty file name, not the one found before.
    SetWindowText(m_combo, "Nothing of that name");
    GetSelectedSaverFile(m_table, file, sizeof file);
    EXPECT_STREQ(file, "");
}

TEST_F(SaverListTest, KeepsAtMostAHundredAndSelectsTheCurrentOrTheFirst)
{
    for (int i = 0; i < 104; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%03d.SCR", i);
        AddSaver(name, "SCRNSAVE : Saver " + std::string(name, 4));
    }
    // There are 105 candidates: 104 added here and Night Sky. The table takes the first hundred
    // the search finds, so S099 to S103 are left out.
    ASSERT_TRUE(FillSaverList(m_table, m_combo, "S050.SCR"));
    EXPECT_EQ(Count(), 100); // Night Sky and S000 to S098 in the search's order
    EXPECT_EQ(ComboItem(m_combo, Selected()), " Saver S050");
    EXPECT_EQ(m_table.entries[99].fileName, std::string("S098.SCR"));
    // The entry after the last one stays null, so the table needs one place more than the hundred
    // it can fill.
    EXPECT_EQ(m_table.entries[100].fileName, nullptr);
    // Both the table and the combo box must be emptied before the second filling, or the items of
    // the first would still be there.
    FreeSaverTable(m_table);
    SendMessage(m_combo, CB_RESETCONTENT, 0, 0);
    ASSERT_TRUE(FillSaverList(m_table, m_combo, "S103.SCR")); // left out, so the first is chosen
    EXPECT_EQ(Selected(), 0);
}

class SetupDialogTest : public ::testing::Test {
protected:
    // The dialog belongs to another task, which gets its turn in RunUntilIdle; only then can its
    // window be found. The result is a null handle if no dialog came up, so callers check it.
    // Settings a test wants shown must be written before this call.
    HWND Open()
    {
        m_desktop.InstallScreenSavers();
        EXPECT_GE(WinExec("DOZLA.SCR /c", SW_SHOW), 32u);
        m_desktop.RunUntilIdle();
        return FindWindow(nullptr, "Audio Screen Saver Setup");
    }
    // OK pressed with the mouse, as the user ends the dialog.
    void PressOk(HWND dialog)
    {
        m_desktop.ClickMiddleOf(GetDlgItem(dialog, IDOK));
        // Waits for the window to go, for at most one second of the desktop's time.
        m_desktop.RunUntil([dialog] { return !IsWindow(dialog); }, m_desktop.ElapsedMs() + 1000);
    }
    TestDesktop m_desktop;
};

TEST_F(SetupDialogTest, ShowsTheStoredChoiceAndKeepsTheNewMusic)
{
    WritePrivateProfileString(kSection, "Saver", "NIGHTSKY.SCR", kIniFile);
    WritePrivateProfileString(kSection, "Midi", "C:\\MUSIC\\NIGHT.ZML", kIniFile);
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    char text[200] = "";
    GetDlgItemText(dialog, IDC_SAVERLIST, text, sizeof text);
    EXPECT_STREQ(text, " Night Sky");
    GetDlgItemText(dialog, IDC_MIDIFILE, text, sizeof text);
    EXPECT_STREQ(text, "C:\\MUSIC\\NIGHT.ZML");
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("dozla-setup.png").c_str()));

    SetDlgItemText(dialog, IDC_MIDIFILE, "C:\\SONGS\\DAWN.MID");
    // Sends the command OK would send, without going through the mouse as PressOk does.
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Setting("Midi"), "C:\\SONGS\\DAWN.MID");
    EXPECT_EQ(Setting("Saver"), "NIGHTSKY.SCR");
}

TEST_F(SetupDialogTest, CancelKeepsTheSettingsAndTheOtherSaversSetupRunsFromTheDialog)
{
    WritePrivateProfileString(kSection, "Saver", "NIGHTSKY.SCR", kIniFile);
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    SendMessage(dialog, WM_COMMAND, IDC_SAVERSETUP, 0);
    // The other saver's setup is a message box, recognised by its caption. The dialog must stay
    // usable afterwards, as the next steps edit and cancel it.
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Night Sky");
    SetDlgItemText(dialog, IDC_MIDIFILE, "C:\\OTHER.MID");
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Setting("Saver"), "NIGHTSKY.SCR");
    // No music was stored before, so an empty setting shows that the edited path was dropped.
    EXPECT_EQ(Setting("Midi"), "");
}

// Long paths are common: whatever setup stored comes back whole, and OK without a change keeps it.
TEST_F(SetupDialogTest, OkWithoutAChangeKeepsALongStoredPathWhole)
{
    WritePrivateProfileString(kSection, "Saver", "NIGHTSKY.SCR", kIniFile);
    for (size_t length : { size_t(150), kStoredMidi }) {
        // The folder has 11 characters and the ending 4, which makes the 15 taken off: for 150
        // there are 135 letters between them.
        const std::string stored = "Z:\\home\\me\\" + std::string(length - 15, 'm') + ".mid";
        ASSERT_EQ(stored.size(), length);
        WritePrivateProfileString(kSection, "Midi", stored.c_str(), kIniFile);
        HWND dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(FieldText(dialog), stored) << length;
        PressOk(dialog);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(Setting("Midi"), stored) << length;
    }
}

TEST_F(SetupDialogTest, TheFieldTakesNoMoreThanIsStoredAndOkSavesWhatShows)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    m_desktop.ClickMiddleOf(GetDlgItem(dialog, IDC_MIDIFILE));
    std::string typed = "C:\\";
    // Letters follow the alphabet by position, starting with d at index 3, so a lost or swapped
    // character would show in the comparison.
    while (typed.size() < 309)
        typed += static_cast<char>('a' + typed.size() % 26);
    const uint64_t now = m_desktop.ElapsedMs() + 100;
    for (char c : typed) {
        // Small letters go in under the key code of their capital. The others, here the capital C,
        // the colon and the backslash, have no such code in this test and use VK_PACKET, which
        // carries the character itself.
        const UINT key = c >= 'a' && c <= 'z' ? UINT(c - 'a' + 'A') : VK_PACKET;
        m_desktop.Key(now, key, true, std::string(1, c));
        m_desktop.Key(now, key, false);
    }
    m_desktop.AdvanceTo(now + 10);
    const std::string shown = FieldText(dialog);
    // Of 309 characters typed the first 199 remain; the other 110 are refused at the field, so the
    // user sees exactly what OK will store.
    EXPECT_EQ(shown, typed.substr(0, kStoredMidi));
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("dozla-setup-longpath.png").c_str()));
    PressOk(dialog);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Setting("Midi"), shown);
}

} // namespace
