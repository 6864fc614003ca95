// The play list's stepping by mode and position, the shuffle order, and the end marker of its
// hidden lists.

#include "FakeEngine.h"
#include "PlayListKinds.h"

#include "platform/Controls.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

using namespace frontpanel::testing;

namespace {

// Exercises a DatPlayList whose parent is a plain window and whose engine is a FakeEngine, so a
// step shows its effect in three places: the return value, Current() and the paths recorded in the
// engine's loads. An answer put into loadAnswers beforehand decides how loading that path turns
// out. The constructor runs Init before a test fills the list, and the stepping tests clear loads
// once their set-up is done. ShuffleOrder is also tried without a list, fed by the random sources
// defined here.
class PlayListTest : public ::testing::Test {
protected:
    PlayListTest()
    {
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "PlayListTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "PlayListTestPanel", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        EXPECT_TRUE(m_list.Init(m_panel));
    }
    // The body runs before the members are destroyed, so the desktop and the list still exist
    // while the panel goes.
    ~PlayListTest() override { DestroyWindow(m_panel); }

    void Fill(int count)
    {
        // Fill(3) gives C:\A.WAV, C:\B.WAV and C:\C.WAV; a count above 26 would run past the
        // letter Z.
        for (int i = 0; i < count; ++i) {
            const std::string path = "C:\\" + std::string(1, static_cast<char>('A' + i)) + ".WAV";
            m_list.InsertItem(path.c_str(), path.c_str(), "0");
        }
    }
    std::string PathAt(int index)
    {
        char text[kItemTextSize];
        m_list.GetItemText(index, text, sizeof text);
        return text;
    }
    // Counts the raw list box strings, end marker included, so the result is one more than
    // Count().
    int Strings(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

    platform::testing::TestDesktop m_desktop;
    HWND m_panel;
    FakeEngine m_engine;
    // Declared after m_engine because it takes that member's address; destruction runs in reverse,
    // so the engine outlives the list.
    DatPlayList m_list { &m_engine, HINSTANCE() };
};

struct StepCase {
    uint16_t mode;
    int from;
    bool next;
    bool byUser;
    // 1 goes with a step that stays put, but 0 does not prove a move: the user's Previous on the
    // first item returns 0 and stays.
    int result;
    int to;
};

class StepTest : public PlayListTest, public ::testing::WithParamInterface<StepCase> { };

TEST_P(StepTest, StepsByModeAndPosition)
{
    const StepCase& c = GetParam();
    Fill(3);
    m_list.SetCurrent(c.from);
    m_list.SetMode(c.mode);
    // Drops whatever the set-up loaded, so that the checks see the step's own loads.
    m_engine.loads.clear();
    const int result = c.next ? m_list.NextItem(c.byUser) : m_list.PreviousItem(c.byUser);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(m_list.Current(), c.to);
    if (c.to != c.from)
        EXPECT_EQ(m_engine.loads.back(), PathAt(c.to)) << "the new item is loaded";
    else
        EXPECT_TRUE(m_engine.loads.empty()) << "nothing is loaded";
}

// byUser matters in kModeSingle: from item 1 an automatic Next returns 1 and stays, while the
// user's goes on to 2. With kModeNormal, kModeLoop wraps 2 to 0 and 0 to 2; alone it does not
// move.
INSTANTIATE_TEST_SUITE_P(ModesAndPlaces, StepTest,
    ::testing::Values(StepCase { kModePlayList, 0, true, false, 0, 1 }, StepCase { kModePlayList, 2, true, false, 1, 2 },
        StepCase { kModeNormal, 1, true, false, 0, 2 }, StepCase { kModeNormal | kModeLoop, 2, true, false, 0, 0 },
        StepCase { kModeSingle, 1, true, false, 1, 1 }, StepCase { kModeSingle, 1, true, true, 0, 2 },
        StepCase { kModePlayList, 0, false, true, 0, 0 }, StepCase { kModeNormal | kModeLoop, 0, false, true, 0, 2 },
        StepCase { kModePlayList, 2, false, true, 0, 1 }, StepCase { kModeSingle, 1, false, false, 1, 1 },
        StepCase { kModeSingle, 1, false, true, 0, 0 }, StepCase { kModeLoop, 1, true, false, 1, 1 }));

TEST_F(PlayListTest, AFailedLoadPutsThePreviousItemBackAndLoadsItAgainACancelDoesNot)
{
    Fill(3);
    m_list.SetCurrent(0);
    m_engine.loadAnswers[PathAt(1)] = 0;
    m_engine.loads.clear();
    EXPECT_EQ(m_list.NextItem(TRUE), kLoadFailed);
    EXPECT_EQ(m_list.Current(), 0);
    EXPECT_EQ(m_engine.loads, (std::vector<std::string> { PathAt(1), PathAt(0) }));

    // The engine's answer 2 comes back as kLoadCancelled, where 0 gave kLoadFailed. Item 0 is
    // current again in both cases, but here its path is not loaded a second time.
    m_engine.loadAnswers[PathAt(1)] = 2;
    m_engine.loads.clear();
    EXPECT_EQ(m_list.NextItem(TRUE), kLoadCancelled);
    EXPECT_EQ(m_list.Current(), 0);
    EXPECT_EQ(m_engine.loads, (std::vector<std::string> { PathAt(1) }));
}

TEST_F(PlayListTest, AnEmptyListHasNoNumberAndFirstDoesNothing)
{
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_EQ(m_list.DisplayNumber(), -1);
    EXPECT_EQ(m_list.First(), 0);
    EXPECT_TRUE(m_engine.loads.empty());
}

TEST_F(PlayListTest, TheEndMarkerStaysWhateverIsDeletedOrCleared)
{
    EXPECT_EQ(Strings(m_list.Paths()), 1);
    Fill(2);
    EXPECT_EQ(m_list.Count(), 2);
    EXPECT_EQ(Strings(m_list.Paths()), 3);
    EXPECT_EQ(PathAt(2), "") << "items go in before the marker";
    // With two items at 0 and 1, index 2 is the marker itself.
    m_list.DeleteAt(2);
    EXPECT_EQ(m_list.Count(), 2) << "the marker cannot be deleted";
    m_list.DeleteAt(0);
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(Strings(m_list.Names()), 2);
    m_list.Clear();
    EXPECT_EQ(Strings(m_list.Paths()), 1);
    EXPECT_EQ(Strings(m_list.Names()), 1);
    EXPECT_EQ(PathAt(0), "");
    EXPECT_EQ(m_list.Current(), -1);
}

TEST_F(PlayListTest, ABackupLeavesOutItemsTooLongForAnItemBuffer)
{
    Fill(1);
    // As long as the buffer itself, leaving no room for the terminating null. InsertItem still
    // takes it; the backup is what drops it.
    const std::string longPath(kItemTextSize, 'X');
    m_list.InsertItem(longPath.c_str(), longPath.c_str(), "0");
    EXPECT_EQ(m_list.Count(), 2);
    m_list.SaveBackup();
    m_list.Clear();
    m_list.RestoreBackup();
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(PathAt(0), "C:\\A.WAV");
}

TEST_F(PlayListTest, AppendedRecordingsAreShownUntitledAndBecomeCurrent)
{
    Fill(1);
    static const char take[] = "C:\\TAKE0001.TMP";
    m_list.AppendEntry(take);
    EXPECT_EQ(m_list.Current(), 1);
    char name[kItemTextSize];
    m_list.DisplayName(name, sizeof name, take);
    EXPECT_STREQ(name, "(Untitled)");
    m_list.ReplaceEntry(take, "C:\\KEPT.WAV");
    EXPECT_EQ(PathAt(1), "C:\\KEPT.WAV");
    // This path is not in the list: the name is made from the path passed in.
    m_list.DisplayName(name, sizeof name, "C:\\SUB\\KEPT.WAV");
    EXPECT_STREQ(name, "KEPT.WAV");
    m_list.ReplaceEntry("C:\\KEPT.WAV", "");
    EXPECT_EQ(m_list.Count(), 1) << "an empty new path removes the entry";
}

// Carries on from test to test and is not reset, so successive orders come from different draws.
uint32_t g_seed = 1;
int Lcg15()
{
    g_seed = g_seed * 1103515245u + 12345u;
    // Keeps 15 bits, 0 to 32767. From seed 1 the product and sum give 1103527590, and the draw is
    // 16838.
    return static_cast<int>(g_seed >> 16 & 0x7FFF);
}
// A source that never varies: Build must still place every item although each draw repeats the
// last.
int AlwaysZero()
{
    return 0;
}

bool IsPermutation(ShuffleOrder& order, int count, RandomSource random)
{
    std::vector<int> items;
    for (int i = 0; i < count; ++i)
        items.push_back(order.Get(i, random));
    // Sorting exposes repeats and gaps: 2, 0, 2 becomes 0, 2, 2, which differs from 0, 1, 2.
    std::sort(items.begin(), items.end());
    std::vector<int> expected(static_cast<size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    return items == expected;
}

TEST(ShuffleOrderTest, EveryOrderIsAPermutationEvenWhenTheDrawsKeepFailing)
{
    for (RandomSource random : { &Lcg15, &AlwaysZero }) {
        for (int count : { 1, 2, 7, 40, 300 }) {
            ShuffleOrder order;
            order.Build(count, random);
            EXPECT_EQ(order.Size(), count);
            EXPECT_TRUE(IsPermutation(order, count, random)) << count << " items";
        }
    }
    ShuffleOrder order;
    EXPECT_EQ(order.Get(0, &Lcg15), -1);
    order.Build(3, &Lcg15);
    EXPECT_EQ(order.Get(3, &Lcg15), -1);
    EXPECT_EQ(order.Get(-1, &Lcg15), -1);
}

TEST_F(PlayListTest, EachFirstDrawsANewOrderAndShuffleWithLoopStartsOverAtTheOrdersEnd)
{
    Fill(8);
    m_list.SetRandomSource(&Lcg15);
    m_list.SetMode(kModeShuffle | kModeLoop | kModeNormal);
    m_list.First();
    // Copied before stepping, because the restart at the end replaces the list's order.
    std::vector<int> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(m_list.Order().Get(i, &Lcg15));
    EXPECT_EQ(m_list.Current(), first[0]);
    for (int step = 1; step < 8; ++step) {
        EXPECT_EQ(m_list.NextItem(FALSE), 0);
        EXPECT_EQ(m_list.Current(), first[static_cast<size_t>(step)]);
    }
    EXPECT_EQ(m_list.NextItem(FALSE), 0) << "at the order's end the list starts over";
    std::vector<int> second;
    for (int i = 0; i < 8; ++i)
        second.push_back(m_list.Order().Get(i, &Lcg15));
    EXPECT_NE(first, second) << "with a new order";
    EXPECT_EQ(m_list.Current(), second[0]);
}

} // namespace
