// A play-list item whose file is gone, met through the MIDI unit and the sequencer it drives: the
// sequencer says it cannot find the song once for each time the user asks to play it, and not
// again for the loads that follow within the same request or for the list editor's Cancel.

#include "HostFixture.h"

#include "BrisantaIds.h"
#include "CommandLine.h"
#include "PlayerPanel.h"

#include "platform/Dialogs.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"

#include <algorithm>
#include <string>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::QueueFileDialogScript;

namespace {

constexpr char kCannotFind[] = "Cannot find C:\\GONE.MID.";
constexpr int kEditorLoad = 731;
constexpr char kNoPlayList[] = "You can't play without a playlist.\nWould you like to load/create one?";

class MissingItemTest : public HostTest {
protected:
    // The MIDI unit opened by the command line with a list of the items, played at once unless
    // `stayStopped`.
    void StartWith(const std::vector<std::string>& items, bool stayStopped)
    {
        WriteSetting("Host", "MIDI Player", "1", "FPHOST.INI");
        const std::string list = MakeList("MISSING.ZML", items);
        ASSERT_TRUE(Start("/c:mid /l:" + list + (stayStopped ? " /s" : "")));
        m_desktop.Advance(3000); // the splash closes
        m_desktop.RunUntilIdle();
        m_panel = UnitPanel(kUnitMidi);
        ASSERT_TRUE(m_panel);
    }
    // The boxes shown since the last call, by their text.
    std::vector<std::string> NewBoxes()
    {
        std::vector<std::string> texts;
        const auto& boxes = m_desktop.MessageBoxes();
        for (size_t i = m_seen; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        m_seen = boxes.size();
        return texts;
    }
    // A click on a button of the unit's panel, through the display.
    void Click(int id)
    {
        m_desktop.Advance(1000); // apart from the click before, not a double click
        m_desktop.ClickMiddleOf(GetDlgItem(m_panel, id));
        m_desktop.Advance(50); // the button's release
        m_desktop.RunUntilIdle();
    }

    HWND m_panel;
    size_t m_seen = 0;
};

// The answer Yes to the question opens the list editor, which the test's file dialog cancels.
TEST_F(MissingItemTest, OneBoxForEachRequestToPlayAndNoneForTheEditorsCancel)
{
    StartWith({ "C:\\GONE.MID" }, false);
    EXPECT_EQ(NewBoxes(), (std::vector<std::string> { kCannotFind, kNoPlayList })) << "the command line's play";
    Click(IDC_PLAY);
    EXPECT_EQ(NewBoxes(), (std::vector<std::string> { kCannotFind, kNoPlayList })) << "the Play button";
    Click(IDC_LIST_EDIT);
    EXPECT_EQ(NewBoxes(), std::vector<std::string> {}) << "the list editor, cancelled";
    // Another list loaded in the editor is dropped again with the editor's Cancel.
    const std::string other = MakeList("OTHER.ZML", { "C:\\OTHER.MID" });
    QueueFileDialogScript({ platform::testing::PressButton(kEditorLoad) });
    QueueFileDialogScript({ ChooseFile(other) });
    Click(IDC_LIST_EDIT);
    EXPECT_EQ(NewBoxes(), std::vector<std::string> {}) << "the list editor, cancelled after a load";
    Close();
}

TEST_F(MissingItemTest, EachStepOntoTheItemTriesItOnce)
{
    StartWith({ MakeSong("ONE.MID", 60, 2), "C:\\GONE.MID" }, true);
    EXPECT_EQ(NewBoxes(), std::vector<std::string> {});
    for (int step = 0; step < 2; ++step) {
        Click(IDC_NEXT);
        EXPECT_EQ(NewBoxes(), std::vector<std::string> { kCannotFind }) << "step " << step;
        EXPECT_EQ(m_rig->midi->List().Current(), 0) << "the song before it stays";
    }
    Close();
}

} // namespace
