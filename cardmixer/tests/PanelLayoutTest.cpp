// The panel's layouts: for each set of card types, the groups in list order with their controls,
// channels and defaults, the shared mute lines and the groups the channel functions refresh.

#include "PanelFixture.h"
#include "cardmixer/LevelGroups.h"
#include "cardmixer/MixerPanel.h"
#include "cardmixer/SwitchGroups.h"

#include <string>
#include <vector>

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

// Each test builds the panel for a card type and examines the resulting list of groups. Build sets
// the global CardType, lets BuildMixerPanel fill PanelGroups, and turns every group into a short
// text through Describe, so that a whole layout can be compared as a list of strings. The groups
// and the pointers to them in State are shared, so Clear must run before another type is built.
std::string Ids(const ControlGroup& group)
{
    std::string ids;
    for (size_t i = 0; i < group.ControlCount(); ++i)
        ids.append(i ? "/" : "").append(std::to_string(group.Control(i).id));
    return ids;
}

// Only groups with both a single line and a default use this. A mute group prints its channel
// alone, and a select group has one line per button.
std::string Tail(const LineGroup& group)
{
    return " ch" + std::to_string(group.Line().channel) + " d" + std::to_string(group.defaultValue);
}

// "VolumePan 500/501 ch1 d80", "Mute 570 ch1", "LineSelect 537:11 538:12 d1", ...
std::string Describe(ControlGroup* group)
{
    // A dynamic_cast also succeeds for derived classes, so the order of these tests matters: the
    // first one that fits names the group.
    if (auto* g = dynamic_cast<VolumePanGroup*>(group))
        return "VolumePan " + Ids(*g) + Tail(*g);
    if (auto* g = dynamic_cast<StereoLevelGroup*>(group))
        return "Stereo " + Ids(*g) + Tail(*g);
    if (auto* g = dynamic_cast<LevelGroup*>(group))
        return "Level " + Ids(*g) + Tail(*g);
    if (auto* g = dynamic_cast<SwitchGroup*>(group))
        return "Switch " + Ids(*g) + Tail(*g);
    if (auto* g = dynamic_cast<MuteGroup*>(group))
        return "Mute " + Ids(*g) + " ch" + std::to_string(g->Line().channel);
    if (auto* g = dynamic_cast<CallbackSwitchGroup*>(group))
        return "Callback " + Ids(*g) + " d" + std::to_string(g->defaultValue);
    if (auto* g = dynamic_cast<ButtonGroup*>(group))
        return "Button " + Ids(*g);
    if (auto* g = dynamic_cast<LineSelectGroup*>(group)) {
        std::string text = "LineSelect";
        for (size_t i = 0; i < g->ControlCount(); ++i)
            text += " " + std::to_string(g->Control(i).id) + ":" + std::to_string(g->LineOf(i)->channel);
        return text + " d" + std::to_string(g->defaultValue);
    }
    // A class not known here gives a text that matches no expected entry, so a new kind of group
    // makes the layout test fail until it is described.
    return "?";
}

// Every type in the list must give exactly these groups, in this order.
struct LayoutCase {
    std::vector<int> types;
    std::vector<std::string> groups;
};

class PanelLayoutTest : public PanelFixture {
protected:
    // The type has to be set first because the builder is not given it as an argument. The groups
    // stay in the shared list until Clear.
    std::vector<std::string> Build(int type)
    {
        CardType = static_cast<int16_t>(type);
        BuildMixerPanel(m_panel);
        std::vector<std::string> groups;
        for (size_t i = 0; i < PanelGroups().Count(); ++i)
            groups.push_back(Describe(PanelGroups().At(i)));
        return groups;
    }
    void Clear()
    {
        // These pointers refer to groups that the next line deletes, so they are reset first.
        State.phoneGroup = State.recordGainLevelGroup = State.recordGainStereoGroup = nullptr;
        PanelGroups().Clear();
    }
    // Runs before the base fixture's destructor, so the groups are gone before the panel window
    // and the FADRO library are.
    ~PanelLayoutTest() override { Clear(); }
};

TEST_F(PanelLayoutTest, EachSetOfCardTypesGetsItsGroupsInOrder)
{
    // The first two sets differ only in the channel, 1 against 2. In the long lists a mute group
    // stands directly before the level group of the same channel, which the next test relies on.
    const LayoutCase cases[] = {
        { { 3, 6, 11, 12, 14, 15, 16, 18, 19, 20, 21, 25, 30, 31, 33, 34, 37, 39, 42, 43, 44, 45, 56, 59, 60, 2, 23, 61 },
            { "Mute 570 ch1", "VolumePan 500/501 ch1 d80" } },
        { { 26, 27, 35, 40 }, { "Mute 570 ch2", "VolumePan 500/501 ch2 d80" } },
        { { 17, 24, 28, 29, 38, 41, 47, 49, 50 }, { "Mute 570 ch1", "Level 500 ch1 d99" } },
        { { 48, 51, 52, 53, 54, 55, 57 }, { "Switch 570 ch30 d0", "VolumePan 500/501 ch1 d80" } },
        { { 36 }, { "VolumePan 500/501 ch1 d80", "Switch 514 ch32 d0", "Level 508 ch7 d80" } },
        { { 58 }, { "Level 500 ch1 d80", "Switch 514 ch32 d0", "Level 508 ch7 d80" } },
        { { 46 },
            { "Button 780", "Level 502 ch2 d80", "LineSelect 537:11 538:12 539:13 556:14 d1",
                "LineSelect 504:3 506:4 508:5 510:6 d1" } },
        { { 32 },
            { "Button 780", "Callback 534 d1", "Button 535", "Stereo 508/509 ch7 d25",
                "LineSelect 537:15 538:11 539:14 556:13 558:12 d0", "Level 516 ch9 d0", "Mute 562 ch10",
                "Stereo 518/519 ch10 d0", "Mute 561 ch6", "Stereo 510/511 ch6 d75", "Mute 557 ch2",
                "Stereo 502/503 ch2 d95" } },
    };
    for (const LayoutCase& c : cases) {
        for (int type : c.types) {
            EXPECT_EQ(Build(type), c.groups) << "card type " << type;
            // Without this the next type's build would start with the groups of this one.
            Clear();
        }
    }
}

TEST_F(PanelLayoutTest, AMuteGroupAndItsLevelGroupShareOneLineThatTheLevelGroupOwns)
{
    // Type 32 has three such pairs, on channels 10, 6 and 2.
    Build(32);
    for (size_t i = 0; i < PanelGroups().Count(); ++i) {
        auto* mute = dynamic_cast<MuteGroup*>(PanelGroups().At(i));
        if (!mute)
            continue;
        auto* level = dynamic_cast<LineGroup*>(PanelGroups().At(i + 1));
        ASSERT_TRUE(level);
        // The addresses are compared: the two must use one and the same line, since separate lines
        // for one channel would not know of each other's mute.
        EXPECT_EQ(&level->Line(), &mute->Line());
        EXPECT_EQ(mute->Line().attached, mute);
    }
    Clear(); // each line deleted once, by its level group
}

TEST_F(PanelLayoutTest, TheLayoutsRememberTheGroupsTheChannelFunctionsRefresh)
{
    Build(36);
    // Positions follow the layout of type 36: entry 1 is the switch on channel 32 and entry 2 the
    // level on channel 7.
    EXPECT_EQ(State.phoneGroup, PanelGroups().At(1));
    EXPECT_EQ(State.recordGainLevelGroup, PanelGroups().At(2));
    // Type 36 has a single level for channel 7, so the stereo pointer stays empty. Type 32 is the
    // other way round, with a stereo group at entry 3.
    EXPECT_EQ(State.recordGainStereoGroup, nullptr);
    Clear();
    Build(32);
    EXPECT_EQ(State.recordGainStereoGroup, PanelGroups().At(3));
}

TEST_F(PanelLayoutTest, TheDefaultButtonSetsEveryGroupToItsDefault)
{
    Build(32);
    // Turned off first, so that finding the lock on afterwards shows that the default button set
    // it.
    SetLock(0);
    ASSERT_TRUE(PanelGroups().Command(IDC_DEFAULT, HWND(), CN_RELEASED));
    EXPECT_TRUE(LockIsOn());
    // Entry 11 is the stereo group on channel 2 with default 95, and entry 5 below is the level on
    // channel 9 with default 0.
    auto* wave = dynamic_cast<StereoLevelGroup*>(PanelGroups().At(11));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Line().left, 95);
    EXPECT_EQ(wave->Line().right, 95);
    auto* monitor = dynamic_cast<LevelGroup*>(PanelGroups().At(5));
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->Line().left, 0);
}

} // namespace
