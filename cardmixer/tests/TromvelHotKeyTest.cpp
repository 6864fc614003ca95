// The hot key: Ctrl+L from another program's window, or while no window is active, brings the mixer
// to the front through the hot-key library's keyboard hook; the "Hot Key" dialog changes and stores
// the combination, refuses a key that is no letter or digit, refuses with a message a key the
// library does not take, and opens on a stored key it could never accept.

#include "TromvelFixture.h"
#include "platform/Controls.h"
#include "platform/Input.h"

using namespace tromvel::testing;

namespace {

constexpr int kKeyField = 791;
constexpr int kAltSwitch = 793;

class TromvelHotKeyTest : public TromvelFixture {
protected:
    TromvelHotKeyTest()
    {
        WNDCLASS wc {};
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "OtherProgram";
        RegisterClass(&wc);
        m_other = CreateWindow("OtherProgram", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100, HWND(),
            HMENU(), HINSTANCE(), nullptr);
    }
    ~TromvelHotKeyTest() override { DestroyWindow(m_other); }

    // The user works in another program's window, presses the keys there, and the mixer's frame
    // answers or not.
    bool PressBringsForward(HWND frame, std::initializer_list<UINT> modifiers, UINT key)
    {
        SetActiveWindow(m_other);
        Pump();
        EXPECT_EQ(GetActiveWindow(), m_other);
        PressKeys(modifiers, key);
        return GetActiveWindow() == frame;
    }
    // `typed`: what the display's text input reports the key typed.
    void PressKeys(std::initializer_list<UINT> modifiers, UINT key, std::optional<std::string> typed = std::nullopt)
    {
        uint64_t t = m_desktop.ElapsedMs();
        for (UINT modifier : modifiers)
            m_desktop.Key(t += 5, modifier, true);
        m_desktop.Key(t += 5, key, true, std::move(typed));
        m_desktop.Key(t += 5, key, false);
        for (UINT modifier : modifiers)
            m_desktop.Key(t += 5, modifier, false);
        m_desktop.RunUntil([&] { return m_desktop.ElapsedMs() >= t; }, t + 10);
        Pump();
        m_desktop.RunUntilIdle();
    }
    // The test task takes its own messages, as the other program's loop would.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    HWND OpenDialog(HWND frame)
    {
        PostMessage(frame, WM_SYSCOMMAND, 101, 0);
        m_desktop.RunUntil([] { return bool(FindWindow("QorDlg", "Hot Key")); }, m_desktop.ElapsedMs() + 1000);
        return FindWindow("QorDlg", "Hot Key");
    }
    static std::string KeyText(HWND dialog)
    {
        char text[8] = "";
        GetDlgItemText(dialog, kKeyField, text, sizeof text);
        return text;
    }
    // Posted, as a button's release comes out of a mouse message the dialog's loop dispatched.
    void Press(HWND dialog, int id)
    {
        PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id).value, CN_RELEASED));
        m_desktop.RunUntilIdle();
    }

    HWND m_other;
};

TEST_F(TromvelHotKeyTest, CtrlLBringsTheMixerForwardFromAnotherProgram)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(PressBringsForward(frame, {}, 'L')) << "L alone";
    EXPECT_FALSE(PressBringsForward(frame, { VK_CONTROL, VK_SHIFT }, 'L')) << "Shift is not part of it";
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL }, 'L'));
    Close(frame);
}

TEST_F(TromvelHotKeyTest, CtrlLRestoresTheMinimisedMixerWhileNoWindowIsActive)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    DestroyWindow(m_other);
    ShowWindow(frame, SW_MINIMIZE);
    m_desktop.RunUntilIdle();
    ASSERT_TRUE(IsIconic(frame));
    ASSERT_FALSE(GetActiveWindow()) << "the desktop has no active window";
    PressKeys({ VK_CONTROL }, 'L');
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    Close(frame);
}

TEST_F(TromvelHotKeyTest, TheDialogStoresTheNewCombinationAndHandsItToTheLibrary)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND dialog = OpenDialog(frame);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(KeyText(dialog), "L");
    EXPECT_EQ(SendDlgItemMessage(dialog, kAltSwitch, CM_GETSTATE, 0, 0), 0);
    Photograph("tromvel-hotkey.png");
    SendDlgItemMessage(dialog, kAltSwitch, CM_SETSTATE, 1, 0);
    SetDlgItemText(dialog, kKeyField, "");
    Press(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog)) << "an empty key keeps the dialog open";
    SetDlgItemText(dialog, kKeyField, "5");
    Press(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Stored("Hot Key", "Key"), "53");
    EXPECT_EQ(Stored("Hot Key", "Alt"), "1");
    EXPECT_EQ(Stored("Hot Key", "Shift"), "0");
    EXPECT_FALSE(PressBringsForward(frame, { VK_CONTROL }, 'L')) << "the old combination is gone";
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL, VK_MENU }, '5'));
    Close(frame);
}

TEST_F(TromvelHotKeyTest, ALowerCaseLetterIsStoredAsTypedAndStillMatchesItsKey)
{
    Pose("MSWSS", "MSWSS");
    Store("Hot Key", "Key", "109"); // 'm'
    HWND frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL }, 'M'));
    Close(frame);
}

TEST_F(TromvelHotKeyTest, AKeyThatIsNoLetterOrDigitIsRefusedAndTheStoredOneComesBack)
{
    Pose("MSWSS", "MSWSS");
    Store("Hot Key", "Key", "71"); // 'G'
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND dialog = OpenDialog(frame);
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, kKeyField, "%");
    EXPECT_EQ(KeyText(dialog), "G");
    Press(dialog, IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(Stored("Hot Key", "Key"), "71") << "Cancel writes nothing";
    Close(frame);
}

TEST_F(TromvelHotKeyTest, AStoredKeyThatIsNoLetterOrDigitOpensTheDialogOnTheDefault)
{
    Pose("MSWSS", "MSWSS");
    Store("Hot Key", "Key", "37"); // '%': put back into the field it would fail the check again and again
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND dialog = OpenDialog(frame);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(KeyText(dialog), "L");
    Press(dialog, IDCANCEL);
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL }, 'L'));
    Close(frame);
}

// é is a letter of the program's character set, so the field takes it, but the hot-key library
// watches only A to Z and the digits: OK says so and keeps the old key, now and after a restart.
TEST_F(TromvelHotKeyTest, AKeyTheLibraryRefusesIsRefusedWithAMessageAndTheOldOneStays)
{
    Pose("MSWSS", "MSWSS");
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND dialog = OpenDialog(frame);
    ASSERT_TRUE(dialog);
    ClickOn(GetDlgItem(dialog, kKeyField));
    PressKeys({}, VK_BACK);
    PressKeys({}, '2', "\xE9"); // the key that types é on a French keyboard
    EXPECT_EQ(KeyText(dialog), "\xE9");
    const size_t boxes = m_desktop.MessageBoxes().size();
    ClickOn(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(Stored("Hot Key", "Key"), "") << "nothing stored";
    ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays open";
    EXPECT_EQ(KeyText(dialog), "L");
    ASSERT_EQ(m_desktop.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "This key cannot be a hot key.\nChoose a letter from A to Z or a digit.");
    EXPECT_EQ(m_desktop.MessageBoxes().back().caption, "Hot Key");
    Press(dialog, IDCANCEL);
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL }, 'L'));
    Close(frame);
    frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PressBringsForward(frame, { VK_CONTROL }, 'L')) << "after a restart";
    Close(frame);
}

} // namespace
