// The wave unit's list editor used through the display's mouse: files whose names hold a blank or
// a letter beyond ASCII are added, saved, deleted and loaded back whole, and the unit plays them.

#include "HostFixture.h"

#include "BrisantaIds.h"
#include "FrontPanelTestSupport.h"
#include "PlayerPanel.h"

#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/Screenshots.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::FileDialogStep;
using platform::testing::QueueFileDialogScript;

namespace {

constexpr int kUnitWave = 3;
constexpr int kEditorFiles = 1120;
constexpr int kEditorList = 723;
constexpr int kAdd = 724;
constexpr int kDeleteAll = 727;
constexpr int kLoad = 731;
constexpr int kSave = 732;

std::vector<std::string> ListTexts(HWND list)
{
    std::vector<std::string> texts;
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[kItemTextSize] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

class WaveListEditorTest : public HostTest {
protected:
    // A step that clicks a point of a control through the display. The press and the release come
    // at once, so the dialog handles both before its next step.
    FileDialogStep ClickOn(int id, std::string item = {})
    {
        return [this, id, item](HWND dialog) {
            HWND control = GetDlgItem(dialog, id);
            RECT r {};
            if (item.empty()) {
                GetClientRect(control, &r);
            } else {
                const LRESULT index = SendMessage(
                    control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
                ASSERT_NE(index, LB_ERR) << item;
                SendMessage(control, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
            }
            POINT at { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
            ClientToScreen(control, &at);
            const uint64_t now = m_desktop.ElapsedMs();
            m_desktop.MouseButton(now, VK_LBUTTON, true, at);
            m_desktop.MouseButton(now, VK_LBUTTON, false, at);
        };
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < m_rig->wave->List().Count(); ++i) {
            char text[kItemTextSize];
            m_rig->wave->List().GetItemText(i, text, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }
};

TEST_F(WaveListEditorTest, NamesWithABlankOrAnAccentAreSavedAndLoadedBackWhole)
{
    std::filesystem::create_directories(m_desktop.DriveC() / "MUSIC");
    std::filesystem::create_directories(m_desktop.DriveC() / "LISTS");
    MakeWave("MUSIC/take one.wav", 1.25);
    MakeWave("MUSIC/\u00F1ame.wav", 1.5); // UTF-8 on the host; the programs see the ANSI letter 0xF1
    WriteSetting("DAT Player", "Dir", "C:\\MUSIC", "BRISANTA.INI");
    WriteSetting("DAT Player", "ListDir", "C:\\LISTS", "BRISANTA.INI");
    WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI");
    ASSERT_TRUE(Start());
    m_desktop.Advance(2600); // the splash closes
    ASSERT_TRUE(UnitPanel(kUnitWave));

    const std::string accented = std::string("\xF1") + "ame.wav";
    std::vector<std::string> afterDeleteAll;
    std::vector<std::string> shownAfterLoad;
    QueueFileDialogScript({ ClickOn(kEditorFiles, "take one.wav"), ClickOn(kAdd), ClickOn(kEditorFiles, accented),
        ClickOn(kAdd), ClickOn(kSave), ClickOn(kDeleteAll), [&](HWND) { afterDeleteAll = Items(); }, ClickOn(kLoad),
        [&](HWND dialog) { shownAfterLoad = ListTexts(GetDlgItem(dialog, kEditorList)); },
        platform::testing::SaveScreenshotStep(platform::testing::ScreenshotPath("brisanta-listedit-blanks.png")),
        ClickOn(IDOK) });
    QueueFileDialogScript({ ChooseFile("TAKES.ZSL") }); // Save
    QueueFileDialogScript({ ChooseFile("TAKES.ZSL") }); // Load
    ClickButton(kUnitWave, IDC_LIST_EDIT);
    ASSERT_TRUE(RunUntil([this] { return GetActiveWindow() == m_frame; })) << "the editor ends with OK";

    // The list file is in the ANSI set; the path with a blank is kept between double quotes.
    EXPECT_EQ(FileBytes("C:\\LISTS\\TAKES.ZSL"), "\"C:\\MUSIC\\take one.wav\"\r\nC:\\MUSIC\\" + accented + "\r\n\r\n");
    EXPECT_EQ(afterDeleteAll, std::vector<std::string> {});
    EXPECT_EQ(shownAfterLoad, (std::vector<std::string> { "take one.wav", accented, "" }));
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\take one.wav", "C:\\MUSIC\\" + accented }));
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << m_desktop.MessageBoxes().front().text;

    // The unit plays the list it loaded: the first clip, 1.25 s, ends in a short last buffer of
    // a quarter second (8000 bytes).
    ClickButton(kUnitWave, IDC_PLAY);
    EXPECT_TRUE(RunUntil([this] {
        for (const auto& write : m_desktop.Sound().WaveWrites())
            if (write.bytes == 8000)
                return true;
        return false;
    }));
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << m_desktop.MessageBoxes().front().text;
    Close();
}

} // namespace
