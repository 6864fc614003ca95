// A play-list item whose file is gone, met through the MIDI unit and the sequencer it drives: the
// sequencer says it cannot find the song once for each time the user asks to play it, and not
// again for the loads that follow within the same request or for the list editor's Cancel; a
// click on Next onto it steps once, and the user's answer to the box brings the song before back.

#include "HostFixture.h"

#include "BrisantaIds.h"
#include "CommandLine.h"
#include "PlayerPanel.h"

#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/MessageBoxResponder.h"

#include <algorithm>
#include <string>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::kAnswerByInput;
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

    // The notes of the key heard since `sinceMs`.
    int NotesHeard(int key, uint64_t sinceMs)
    {
        int notes = 0;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages()) {
            if (ms >= sinceMs && (message & 0xF0) == 0x90 && (message >> 8 & 0xFF) == static_cast<DWORD>(key)
                && (message >> 16 & 0xFF) != 0)
                ++notes;
        }
        return notes;
    }
    std::string SongTitle() const
    {
        char title[32] = "";
        GetDlgItemText(m_panel, IDC_SONG_TITLE, title, sizeof title);
        return title;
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

// How the user answers the sequencer's box.
enum class Answer { Enter, Escape, ClickOk };

class MissingItemAnswerTest : public MissingItemTest, public ::testing::WithParamInterface<Answer> {
protected:
    void AnswerBox(HWND box)
    {
        const uint64_t now = m_desktop.ElapsedMs();
        switch (GetParam()) {
        case Answer::Enter:
        case Answer::Escape: {
            const UINT key = GetParam() == Answer::Enter ? VK_RETURN : VK_ESCAPE;
            m_desktop.Key(now, key, true);
            m_desktop.Key(now + 20, key, false);
            break;
        }
        case Answer::ClickOk:
            m_desktop.ClickMiddleOf(GetDlgItem(box, IDOK));
            break;
        }
    }
};

// The user clicks Next onto the missing song and answers the sequencer's box while the panel waits
// for the sequencer: the click steps once, the box goes at once, the song before comes back, and
// Play plays it.
TEST_P(MissingItemAnswerTest, NextOntoAMissingSongStepsOnceAndTheSongBeforeComesBack)
{
    StartWith({ MakeSong("SONG1.MID", 60, 2), "C:\\GONE.MID", MakeSong("SONG2.MID", 64, 2) }, true);
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    Click(IDC_NEXT);
    m_desktop.Advance(2000); // the user reads the box
    ASSERT_EQ(NewBoxes(), std::vector<std::string> { kCannotFind });
    EXPECT_EQ(SongTitle(), "SONG1.MID") << "no step beyond the missing song while its box is up";
    HWND box = GetActiveWindow();
    AnswerBox(box);
    EXPECT_TRUE(RunUntil([&] { return !IsWindow(box); }, 1000)) << "the box takes the answer";
    m_desktop.Advance(2000);
    EXPECT_EQ(NewBoxes(), std::vector<std::string> {}) << "one click, one try";
    EXPECT_EQ(m_rig->midi->List().Current(), 0) << "the song before comes back";
    EXPECT_EQ(SongTitle(), "SONG1.MID");
    const uint64_t played = m_desktop.ElapsedMs();
    Click(IDC_PLAY);
    m_desktop.Advance(5000);
    EXPECT_GT(NotesHeard(60, played), 0) << "Play plays the song before";
    Close();
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndMouse, MissingItemAnswerTest,
    ::testing::Values(Answer::Enter, Answer::Escape, Answer::ClickOk));

} // namespace
