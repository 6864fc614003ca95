// The control groups: locked stereo pairs, the pan law, which notifications act, radio rows that
// select lines, the group list's walk and who deletes what.

#include "PanelFixture.h"
#include "cardmixer/LevelGroups.h"
#include "cardmixer/SwitchGroups.h"
#include "platform/Multimedia.h"

using namespace cardmixer;
using namespace cardmixer::testing;
using platform::testing::CardRegister;
using platform::testing::PresetCardRegister;

namespace {

class ControlGroupsTest : public PanelFixture {
protected:
    // The MixerLine is constructed before the two Bind calls, which then replace the card's own
    // entries for these channels. The lock is shared by all stereo pairs and not held by the
    // fixture, so it is set here and again in the destructor, whatever a test did to it.
    ControlGroupsTest()
    {
        Choose(platform::testing::CardProfileNamed("VOLUMEONLY"), "GWSS");
        MixerLine build(MCH_MASTER);
        // Each channel on an aux device's volume: device = channel − 1 (the profile has two).
        Bind(MCH_MASTER, kKindStereo, 0, &auxSetVolume, &auxGetVolume);
        Bind(MCH_WAVE, kKindStereo, 1, &auxSetVolume, &auxGetVolume);
        SetLock(1);
    }
    ~ControlGroupsTest() override { SetLock(1); }
    struct MutedLevel {
        // Members are destroyed in reverse order, so the level group, which was handed the
        // MuteLine, goes before the mute group that the line points to.
        std::unique_ptr<MuteGroup> mute;
        std::unique_ptr<LevelGroup> level;
    };
    // Mute button 570 and slider 502 sharing the wave channel's MuteLine, shown.
    MutedLevel MakeMutedWave()
    {
        auto line = std::make_unique<MuteLine>(MCH_WAVE);
        MutedLevel made { std::make_unique<MuteGroup>(m_panel, 570, *line, nullptr, nullptr, 0),
            std::make_unique<LevelGroup>(m_panel, 502, MCH_WAVE) };
        // The line is wired to the mute group before it is moved into the level group, since the
        // local pointer is empty after the move.
        line->attached = made.mute.get();
        made.level->UseMuteLine(std::move(line));
        made.level->Refresh();
        return made;
    }
    // Level 99 is a case of its own: 99 × 655 = 64845 would fall short of full volume.
    static DWORD Volume(int level) { return level == 99 ? 0xFFFF : static_cast<DWORD>(level * 655); }
    static DWORD Pair(int left, int right) { return MAKELONG(Volume(left), Volume(right)); }
};

struct LockCase {
    bool lock;
    int16_t rightBefore;
    int16_t rightAfter;
};

// The left slider goes from 40 to 50, so a locked right side moves by 10 as well: 60 becomes 70,
// and 95 stops at 99. Unlocked, the right side stays at 95.
TEST_F(ControlGroupsTest, MovingOneStereoSliderMovesTheOtherByAsMuchWhileLocked)
{
    const LockCase cases[] = { { true, 95, 99 }, { true, 60, 70 }, { false, 95, 95 } };
    AddSlider(508);
    AddSlider(509);
    for (const LockCase& c : cases) {
        SetLock(c.lock ? 1 : 0);
        PresetCardRegister("aux0.volume", Pair(40, c.rightBefore));
        StereoLevelGroup group(m_panel, 508, 509, MCH_MASTER, 25);
        group.Refresh();
        EXPECT_EQ(Shown(509), c.rightBefore);
        EXPECT_TRUE(MoveSlider(group, 508, 50));
        EXPECT_EQ(Shown(509), c.rightAfter) << c.lock << " " << c.rightBefore;
        EXPECT_EQ(CardRegister("aux0.volume"), Pair(50, c.rightAfter));
    }
}

// This switch drives a function instead of a channel. A release toggles it; a click is reported as
// handled, so that no other group is asked, but changes nothing.
TEST_F(ControlGroupsTest, TheCallbackSwitchSetsTheLockForEveryPair)
{
    AddControl(kChkClass, 534);
    CallbackSwitchGroup lock(m_panel, 534, &SetLock, nullptr, nullptr, 1);
    lock.SetDefault();
    EXPECT_TRUE(LockIsOn());
    EXPECT_TRUE(Lit(534));
    EXPECT_TRUE(Press(lock, 534, CN_RELEASED));
    EXPECT_FALSE(LockIsOn());
    EXPECT_TRUE(Press(lock, 534, CN_CLICKED)) << "handled without acting";
    EXPECT_FALSE(LockIsOn());
}

struct PanCase {
    int16_t volume;
    int16_t pan;
    int16_t left;
    int16_t right;
};

// The cases fit volume × √(50 × pan) / 50 for the left and the same with 99 − pan for the right,
// with the root and the result truncated and held to 99. Volume 80 at pan 99: √4950 gives 70, 80 ×
// 70 / 50 = 112, held to 99. Volume 80 at pan 50: the right gets 80 × 49 / 50 = 78.
TEST_F(ControlGroupsTest, VolumeAndPanGiveLeftAndRightByTheIntegerSquareRootLaw)
{
    // Pan 50 leaves the right a little lower: √(50 × 49) truncates to 49.
    const PanCase cases[] = { { 80, 99, 99, 0 }, { 80, 50, 80, 78 }, { 80, 0, 0, 99 }, { 40, 99, 56, 0 }, { 0, 50, 0, 0 },
        { 99, 25, 69, 99 } };
    for (const PanCase& c : cases) {
        const StereoLevels levels = LevelsFromVolumePan(c.volume, c.pan);
        EXPECT_EQ(levels.left, c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(levels.right, c.right) << c.volume << " " << c.pan;
    }
    const VolumePan centre = VolumePanFromLevels(80, 80);
    EXPECT_EQ(centre.volume, 80); // √6464 = 80.4
    EXPECT_EQ(centre.pan, 49); // 6400 × 99 / 12800
    // With both levels 0 the pan's divisor would be 0, so silence has to be handled apart and gets
    // the middle position.
    const VolumePan silent = VolumePanFromLevels(0, 0);
    EXPECT_EQ(silent.volume, 0);
    EXPECT_EQ(silent.pan, 50);
    EXPECT_EQ(IntegerSquareRoot(4950), 70u);
    // The largest input: 65536 squared no longer fits in 32 bits, so the root must stop at 65535
    // without overflowing.
    EXPECT_EQ(IntegerSquareRoot(0xFFFFFFFF), 65535u);
}

TEST_F(ControlGroupsTest, TheVolumeAndPanSlidersWriteAndShowTheLine)
{
    AddSlider(500);
    AddSlider(501);
    VolumePanGroup group(m_panel, 500, 501, MCH_MASTER);
    EXPECT_TRUE(MoveSlider(group, 501, 99));
    EXPECT_EQ(CardRegister("aux0.volume"), Pair(99, 0)) << "volume 80 panned full left";
    PresetCardRegister("aux0.volume", Pair(80, 80));
    group.Refresh();
    EXPECT_EQ(Shown(500), 80);
    EXPECT_EQ(Shown(501), 49);
    group.SetDefault();
    EXPECT_EQ(Shown(501), 50);
    // Volume 80 at pan 50 would be written as 80 and 78. The card still holds 80 and 80, so
    // SetDefault moved the sliders without writing the line.
    EXPECT_EQ(CardRegister("aux0.volume"), Pair(80, 80));
}

struct CodeCase {
    WORD code;
    bool switchActs;
    bool muteActs;
};

// A switch acts on release alone, while a mute button acts on a click as well. Codes that do
// nothing still return true for the group's own control; a foreign id returns false, so that a
// list can go on to the next group.
TEST_F(ControlGroupsTest, SwitchesActOnTheirNotificationsAndSwallowTheOthers)
{
    const CodeCase cases[] = { { CN_CLICKED, false, true }, { CN_PRESSED, false, false }, { CN_RELEASED, true, true },
        { CN_SHIFTRELEASED, false, false } };
    AddControl(kBitmapButtonClass, 514);
    AddControl(kBitmapButtonClass, 570);
    AddSlider(502);
    for (const CodeCase& c : cases) {
        // Both volumes are set anew for each code, because an acting switch or mute in the round
        // before has changed them.
        PresetCardRegister("aux0.volume", 0);
        PresetCardRegister("aux1.volume", Pair(60, 60));
        SwitchGroup phone(m_panel, 514, MCH_MASTER, nullptr, nullptr, 0);
        MutedLevel wave = MakeMutedWave();
        EXPECT_TRUE(Press(phone, 514, c.code));
        EXPECT_EQ(CardRegister("aux0.volume"), c.switchActs ? Pair(99, 99) : 0u) << c.code;
        EXPECT_TRUE(Press(*wave.mute, 570, c.code));
        EXPECT_EQ(CardRegister("aux1.volume"), c.muteActs ? 0u : Pair(60, 60)) << c.code;
        EXPECT_EQ(Lit(570) || SendDlgItemMessage(m_panel, 570, CM_GETLATCH, 0, 0), c.muteActs);
        EXPECT_FALSE(Press(phone, 570, CN_RELEASED)) << "not its control";
    }
}

TEST_F(ControlGroupsTest, MovingAMutedLevelUnmutesToTheSavedLevels)
{
    AddControl(kBitmapButtonClass, 570);
    AddSlider(502);
    PresetCardRegister("aux1.volume", Pair(60, 60));
    MutedLevel wave = MakeMutedWave();
    Press(*wave.mute, 570, CN_RELEASED);
    EXPECT_EQ(CardRegister("aux1.volume"), 0u);
    wave.level->Refresh();
    EXPECT_EQ(Shown(502), 60) << "a muted line shows what it will come back to";
    // The new position 20 just ends the mute: the card gets the saved 60 and not 20.
    MoveSlider(*wave.level, 502, 20);
    EXPECT_EQ(CardRegister("aux1.volume"), Pair(60, 60));
    EXPECT_EQ(SendDlgItemMessage(m_panel, 570, CM_GETLATCH, 0, 0), 0) << "the mute group was refreshed";
}

// The group is made for four switches with the second as default. A switch beyond the count is
// refused, and the returned 4 equals the count. Unlike a plain switch, a radio switch acts on
// CN_PRESSED, and the one lit before goes dark.
TEST_F(ControlGroupsTest, ARadioGroupShowsOnlyItsDefaultSwitchAfterTheDefaults)
{
    RadioGroup radio(4, 1);
    for (int id : { 537, 538, 539, 556 }) {
        AddControl(kChkClass, id);
        radio.AddSwitch(m_panel, id, nullptr, nullptr);
    }
    EXPECT_EQ(radio.AddSwitch(m_panel, 558, nullptr, nullptr), 4) << "no more than its count";
    radio.SetDefault();
    EXPECT_FALSE(Lit(537));
    EXPECT_TRUE(Lit(538));
    EXPECT_FALSE(Lit(539));
    EXPECT_FALSE(Lit(556));
    EXPECT_TRUE(Press(radio, 556, CN_PRESSED));
    EXPECT_FALSE(Lit(538));
    EXPECT_TRUE(Lit(556));
}

TEST_F(ControlGroupsTest, ALineSelectGroupWritesTheChosenLineAndShowsTheFirstLineThatIsOn)
{
    LineSelectGroup select(3, 0);
    AddControl(kChkClass, 537);
    AddControl(kChkClass, 538);
    AddControl(kChkClass, 539);
    select.AddSwitch(m_panel, 537, nullptr, nullptr);
    select.AddLineSwitch(m_panel, 538, nullptr, nullptr, MCH_MASTER);
    select.AddLineSwitch(m_panel, 539, nullptr, nullptr, MCH_WAVE);
    EXPECT_EQ(select.LineOf(0), nullptr);
    EXPECT_TRUE(Press(select, 539, CN_RELEASED));
    EXPECT_EQ(LOWORD(CardRegister("aux1.volume")), 0xFFFF) << "left 99 on the chosen line";
    EXPECT_EQ(CardRegister("aux0.volume"), 0u);
    // Both lines are now on, so what is shown depends on the order in which the switches were
    // added. The first switch has no line and is passed over.
    PresetCardRegister("aux0.volume", Pair(10, 0));
    select.Refresh();
    EXPECT_TRUE(Lit(538)) << "the first line whose left is not 0";
    EXPECT_FALSE(Lit(539));
}

// Counts its deletions and answers commands for one id.
class ProbeGroup final : public ControlGroup {
public:
    // The counters are held by reference, so that they can be read after the group is deleted;
    // they must outlive it.
    ProbeGroup(int id, int& deleted, int& commands)
        : m_id(id)
        , m_deleted(deleted)
        , m_commands(commands)
    {
    }
    ~ProbeGroup() override { ++m_deleted; }
    BOOL OnCommand(int id, HWND, WORD) override
    {
        if (id != m_id)
            return 0;
        ++m_commands;
        return 1;
    }
    void Refresh() override { }
    void SetDefault() override { }

private:
    int m_id;
    int& m_deleted;
    int& m_commands;
};

TEST_F(ControlGroupsTest, TheListStopsAtTheFirstOwnerAndDeletesItsGroupsOnlyWhenCleared)
{
    int deleted = 0;
    int firstCommands = 0;
    int secondCommands = 0;
    auto first = std::make_unique<ProbeGroup>(7, deleted, firstCommands);
    auto second = std::make_unique<ProbeGroup>(7, deleted, secondCommands);
    {
        GroupList list;
        // The unique_ptrs keep ownership here, so a list that deleted its groups on destruction
        // would cause a double delete.
        list.Add(first.get());
        list.Add(second.get());
        EXPECT_TRUE(list.Command(7, HWND(), 0));
        EXPECT_FALSE(list.Command(8, HWND(), 0));
    }
    EXPECT_EQ(firstCommands, 1);
    EXPECT_EQ(secondCommands, 0);
    EXPECT_EQ(deleted, 0) << "a list that goes frees only its nodes";
    GroupList list;
    // Ownership now passes to the list. Clear has to be called to delete the groups, since the
    // list's destructor leaves them alone.
    list.Add(first.release());
    list.Add(second.release());
    list.Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
