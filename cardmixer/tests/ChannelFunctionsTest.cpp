// Channel functions family by family: what reaches the card, in order, and what reads back.

#include "CardFixture.h"
#include "cardmixer/MixerLine.h"
#include "platform/Messages.h"

using namespace cardmixer;
using namespace cardmixer::testing;
using platform::testing::CardCall;
using platform::testing::CardCalls;
using platform::testing::ClearCardCalls;
using platform::testing::kPointerArg;

namespace {

// Poses as a control group behind one of State's group pointers and counts the calls made to it.
// Instances live on a test's stack and are destroyed before the fixture's destructor runs, so each
// test sets the pointer back to null at its end.
struct CountingGroup final : RefreshableGroup {
    void Refresh() override { ++refreshes; }
    void WriteLine() override { ++writes; }
    int refreshes = 0;
    int writes = 0;
};

// Takes the queued messages of one kind off this thread's queue, for whichever window they were
// posted, and counts them. They are removed but not dispatched, so a second call counts just what
// was posted since the first.
int TakePosted(UINT message)
{
    MSG msg;
    int count = 0;
    while (PeekMessage(&msg, HWND(), message, message, PM_REMOVE | PM_NOYIELD))
        ++count;
    return count;
}

// Picks one function's calls out of the card's log and keeps their order. Positions in the result
// count from the last ClearCardCalls and are not shifted by calls to other functions.
std::vector<CardCall> CallsNamed(const char* api)
{
    std::vector<CardCall> calls;
    for (const CardCall& call : CardCalls())
        if (call.api == api)
            calls.push_back(call);
    return calls;
}

class ChannelFunctionsTest : public CardFixture {
protected:
    // Brings up a card in the order a test needs: the card is chosen and its library attached,
    // then the panel window is made, since the notifications are sent to it. A MixerLine is
    // constructed before ChannelTable is used, and the log is cleared last, so that a test sees no
    // calls from the setup.
    void Open(const char* profile, const char* id)
    {
        Choose(platform::testing::CardProfileNamed(profile), id);
        m_panel = CreateWindow("STATIC", "panel", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        StartMixerNotifications(m_panel, HINSTANCE());
        MixerLine first(MCH_MASTER);
        ClearCardCalls();
    }
    // Calls the bound getter directly, without a MixerLine's conversion to levels from 0 to 99.
    // The return code is dropped and the value starts at 0, so a getter that fails without writing
    // looks like a channel that reads 0.
    DWORD Get(int channel)
    {
        DWORD value = 0;
        const ChannelEntry& e = ChannelTable[static_cast<size_t>(channel)];
        e.get(e.parameter, &value);
        return value;
    }
    // Passes the raw value to the bound setter: left in the low word, right in the high word. The
    // channel indexes the table unchecked and must lie within it.
    void Set(int channel, DWORD value)
    {
        const ChannelEntry& e = ChannelTable[static_cast<size_t>(channel)];
        e.set(e.parameter, value);
    }

    HWND m_panel;
};

// Each side is sent as a call of its own, with bit value 2 for left and 1 for right, moved up by
// the channel's shift. On and off have separate codes: 0x4005 and 0x4006 for inputs, 0x4008 and
// 0x4009 for outputs.
TEST_F(ChannelFunctionsTest, BitPairSwitchesSendLeftThenRight)
{
    Open("SB16", "");
    Set(18, MAKELONG(0xFFFF, 0)); // shift 22
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "auxOutMessage", 0, 0x4005, DWORD(2) << 22, 0 },
                               { "auxOutMessage", 0, 0x4006, DWORD(1) << 22, 0 } }));
    EXPECT_EQ(Get(18), MAKELONG(0xFFFF, 0));
    Set(24, MAKELONG(0, 0xFFFF)); // output shift 2
    // The log has not been cleared since the first Set, whose writes are entries 0 and 1, so this
    // pair sits at 3 and 4. Left is off and sends 2 << 2 = 8 with 0x4009; right is on and sends 1
    // << 2 = 4 with 0x4008.
    EXPECT_EQ(CallsNamed("auxOutMessage")[3], (CardCall { "auxOutMessage", 0, 0x4009, 2 << 2, kPointerArg }));
    EXPECT_EQ(CallsNamed("auxOutMessage")[4], (CardCall { "auxOutMessage", 0, 0x4008, 1 << 2, kPointerArg }));
    EXPECT_EQ(Get(24), MAKELONG(0, 0xFFFF));
    Set(31, 0x00050007); // unscaled private value, line 2
    EXPECT_EQ(platform::testing::CardRegister("aux0.value.2"), 0x00050007u);
}

// An exclusive input is turned off by choosing another, so a left of 0 must not reach the card.
// Choosing one sends both of its side bits in a single call, 3 << 4 = 48, and the other input then
// reads 0.
TEST_F(ChannelFunctionsTest, ExclusiveInputOnCard15)
{
    Open("CML3", "");
    Set(14, 0); // left 0 sends nothing
    EXPECT_TRUE(CardCalls().empty());
    Set(14, 0xFFFF);
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4005, 3 << 4, 3 << 4 }));
    EXPECT_EQ(Get(14), 0xFFFFu);
    EXPECT_EQ(Get(12), 0u);
}

// Choosing an item can change what the record gain and phone controls should show, so the setter
// refreshes both remembered groups once. A left of 0 chooses nothing and leaves the log empty,
// which is why front() below is the first call of the second Set.
TEST_F(ChannelFunctionsTest, ItemSelectionRefreshesTheRememberedGroups)
{
    Open("ITEMS", "BEET");
    CountingGroup level, phone;
    State.recordGainLevelGroup = &level;
    State.phoneGroup = &phone;
    Set(12, 0); // left 0: nothing
    EXPECT_TRUE(CardCalls().empty());
    Set(12, 0xFFFF);
    EXPECT_EQ(CardCalls().front(), (CardCall { "auxOutMessage", 0, 1102, 1, 4 }));
    EXPECT_EQ(level.refreshes, 1);
    EXPECT_EQ(phone.refreshes, 1);
    EXPECT_EQ(Get(12), 0xFFFFu);
    EXPECT_EQ(Get(11), 0u);
    // Both groups are locals, and the fixture's destructor still works with State after they are
    // gone.
    State.recordGainLevelGroup = State.phoneGroup = nullptr;
}

// The item is written as 1 for on but read by another value: a register of 0x10 shows as 99, while
// 0x01 shows as 0. A level of 99 must therefore go out as 1 and not as a scaled volume.
TEST_F(ChannelFunctionsTest, Item16OnCard5IsWrittenAsOnOff)
{
    platform::testing::WaveOutDeviceSpec wave;
    wave.mid = 30;
    wave.pid = 22; // the wave table's card 5
    wave.support = 0;
    // The settings id is empty in this test, so the card type comes from the wave device's ids.
    // The device has to be in place before Choose looks for it.
    m_desktop.Sound().SetWaveDevices({ wave });
    // A copy of the named profile, so the changed capability word stays within this test.
    platform::card::CardProfile profile = platform::testing::CardProfileNamed("ITEMS");
    profile.aux[0].capabilityWord = 0x10;
    Choose(profile, "");
    ASSERT_EQ(CardType, 5);
    MixerLine line(MCH_RECGAIN);
    EXPECT_EQ(line.kind, kKindSwitch);
    ClearCardCalls();
    line.left = line.right = 99;
    line.Apply();
    EXPECT_EQ(CardCalls().front(), (CardCall { "auxOutMessage", 0, 1102, 16, 1 }));
    platform::testing::PresetCardRegister("aux0.item.16", 0x10);
    line.Refresh();
    EXPECT_EQ(line.left, 99);
    platform::testing::PresetCardRegister("aux0.item.16", 0x01);
    line.Refresh();
    EXPECT_EQ(line.left, 0);
}

// The monitor setter looks at the line input switch on each write and picks its target from it.
// With the switch on, level 50 reaches the line volume as 50 × 655 = 32750; with it off, the
// target is the microphone, which has no binding here, so level 20 changes nothing.
TEST_F(ChannelFunctionsTest, Card31MonitorFollowsTheLineInputSwitch)
{
    Open("SC-6000", "SC-6000");
    platform::testing::PresetCardRegister("aux2.alt", 0xFFFF); // channel 14 reads on
    MixerLine monitor(MCH_MONITOR);
    monitor.left = monitor.right = 50;
    monitor.Apply();
    EXPECT_EQ(platform::testing::CardRegister("aux2.volume"), MAKELONG(50 * 655, 50 * 655)); // the line level
    platform::testing::PresetCardRegister("aux2.alt", 0);
    monitor.left = monitor.right = 20;
    monitor.Apply();
    EXPECT_EQ(platform::testing::CardRegister("aux2.volume"), MAKELONG(50 * 655, 50 * 655)); // unbound microphone: nothing
}

// The program has to tell its own changes from those of others, because the driver posts a notice
// for both. The setters therefore add to driverOwnChanges as many notices as their change will
// cause: 2 for switching off, 1 for switching on, for a level or for a selection, 0 when nothing
// is sent.
TEST_F(ChannelFunctionsTest, InstallableDriverCountsItsOwnChanges)
{
    platform::testing::WaveOutDeviceSpec wave;
    wave.mid = 0xFFFF; // strings 580 and 581 hold "-1"
    wave.pid = 0xFFFF;
    m_desktop.Sound().SetWaveDevices({ wave });
    Open("CSDEMO", "CSDEMO");
    ASSERT_TRUE(State.driver);
    EXPECT_EQ(ChannelTable[MCH_MASTER].kind, kKindStereo);
    DriverNoticesOn(m_panel);
    // Empties the queue, so that the count further down covers this test's own changes.
    TakePosted(UM_DRIVERNOTIFY);
    Set(30, 0); // switch off: two notices
    EXPECT_EQ(State.driverOwnChanges, 2);
    Set(30, 0xFFFF); // on: one
    EXPECT_EQ(State.driverOwnChanges, 3);
    Set(1, 0x12345678); // a level: one
    EXPECT_EQ(State.driverOwnChanges, 4);
    Set(14, 0); // a selection with left 0 sends nothing
    EXPECT_EQ(State.driverOwnChanges, 4);
    Set(14, 0xFFFF);
    EXPECT_EQ(State.driverOwnChanges, 5);
    // The notices match the counter: 2 + 1 + 1 + 0 + 1 = 5. Taking them off the queue here leaves
    // the next count to the outside change alone.
    EXPECT_EQ(TakePosted(UM_DRIVERNOTIFY), 5);
    platform::testing::ExternalCardChange("driver.level.80", 7);
    EXPECT_EQ(TakePosted(UM_DRIVERNOTIFY), 1);
    ClearCardCalls();
    // The setter asks the driver which input is selected and then sets the level of the input it
    // was told, so the query has to come first in the log.
    Set(MCH_RECGAIN, 0x00010002); // the level of the selected input (3)
    auto calls = CallsNamed("SendDriverMessage");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, CDRV_QUERYSELECT);
    EXPECT_EQ(calls[1], (CardCall { "SendDriverMessage", State.driver.value, CDRV_SETLEVEL, 3, 0x00010002 }));
    EXPECT_EQ(Get(14), 0xFFFFu);
    DriverNoticesOff();
}

// Two changes by the program and one from outside post three notices, while ownChanges stands at
// 2. The difference of one is what gives the outside change away.
TEST_F(ChannelFunctionsTest, OwnChangesAgainstPostedMixerNotices)
{
    Open("MSWSS", "MSWSS");
    auto* library = CurrentLibraryAs<MsMixMgrLibrary>();
    // The pointer is dereferenced further down, so the test stops here if another library is
    // attached.
    ASSERT_TRUE(library);
    ASSERT_TRUE(State.mixer);
    MixerLine master(MCH_MASTER);
    MixerLine wave(MCH_WAVE);
    master.left = 40;
    master.Apply();
    platform::testing::ExternalCardChange("mixer.3.0", 100); // another program
    wave.left = 10;
    wave.Apply();
    EXPECT_EQ(library->ownChanges, 2);
    EXPECT_EQ(TakePosted(MM_MIXM_CONTROL_CHANGE), 3);
}

// The record gain reads the source named by State.selectedSource, so choosing an item must update
// that number and refresh the stereo gain group. A one-channel source fills both sides: 0x3333
// reads as 0x33333333.
TEST_F(ChannelFunctionsTest, MultiplexerItemsAndTheRecordGainThatFollowsThem)
{
    Open("MSWSS", "MSWSS");
    CountingGroup stereo;
    State.recordGainStereoGroup = &stereo;
    Set(15, 0xFFFF); // item 1
    EXPECT_EQ(CardCalls().back(), (CardCall { "mixerSetControlDetails", State.mixer.value, 20, 0, 1 }));
    EXPECT_EQ(stereo.refreshes, 1);
    EXPECT_EQ(State.selectedSource, 1);
    platform::testing::PresetCardRegister("mixer.7.0", 0x3333); // the mono gain of source 1
    EXPECT_EQ(Get(MCH_RECGAIN), 0x33333333u);
    // Plants a wrong source number. Reading the items has to correct it from the card, where item
    // 1 is still the one chosen.
    State.selectedSource = 0;
    EXPECT_EQ(Get(14), 0u);
    EXPECT_EQ(Get(15), 0xFFFFu);
    EXPECT_EQ(State.selectedSource, 1); // the walk found the set item
    State.recordGainStereoGroup = nullptr;
}

// The microphone is the cards' one-channel source: both sides of the record gain reach it as one.
class OneChannelSourceTest : public ChannelFunctionsTest, public ::testing::WithParamInterface<const char*> { };

// One register holds the gain for both sides, so the larger word is written: 0x5000 from the
// right, then 0x6000 from the left. The two calls have their louder sides swapped, so a setter
// that took one fixed side would fail. Read back, both sides are equal and the balance is gone.
TEST_P(OneChannelSourceTest, TheRecordGainReachesItAtTheLouderSide)
{
    Open(GetParam(), GetParam());
    Set(15, 0xFFFF); // source 1
    Set(MCH_RECGAIN, MAKELONG(0x2000, 0x5000));
    EXPECT_EQ(platform::testing::CardRegister("mixer.7.0"), 0x5000u);
    EXPECT_EQ(Get(MCH_RECGAIN), MAKELONG(0x5000, 0x5000));
    Set(MCH_RECGAIN, MAKELONG(0x6000, 0x1000));
    EXPECT_EQ(platform::testing::CardRegister("mixer.7.0"), 0x6000u);
}

// Each string serves as the profile's name and as the settings' card id.
INSTANTIATE_TEST_SUITE_P(CardTypes51And57, OneChannelSourceTest, ::testing::Values("MSWSS", "MC-ISP-16"));

// Levels are halved on the way to the card and doubled on the way back, which loses the lowest
// bit: 0xFFFF is stored as 0x7FFF and reads 0xFFFE. A tone of 0 goes out as 1 on each side, and a
// stored 0 reads as 7 × 4500 = 31500.
TEST_F(ChannelFunctionsTest, AriaToneAndHalvedLevels)
{
    Open("ARIA", "ARIA");
    Set(MCH_BASS, 0);
    EXPECT_EQ(CardCalls().back(), (CardCall { "AriaMsg", 22, 0, MAKELONG(1, 1), 0 }));
    platform::testing::PresetCardRegister("aria.value.0", 0);
    EXPECT_EQ(Get(MCH_BASS), MAKELONG(7 * 4500, 7 * 4500));
    Set(MCH_MASTER, MAKELONG(0xFFFF, 0x8000));
    EXPECT_EQ(platform::testing::CardRegister("aria.level.0"), MAKELONG(0x7FFF, 0x4000));
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0xFFFE, 0x8000));
}

TEST_F(ChannelFunctionsTest, AwpCard21ScaledArithmetic)
{
    Open("AWAVE16", "AWAVE16");
    struct Case {
        BYTE master;
        WORD value;
        DWORD scaledByte; // master-scaled, line 3
        DWORD upperByte; // upper half, line 1
    };
    for (Case c : { Case { 255, 0xFF00, 255, 255 }, { 127, 0xFF00, 127, 127 }, { 255, 0x8000, 128, 192 }, { 0, 0xFF00, 0, 0 },
             { 255, 0, 0, 128 } }) {
        State.combinedMaster[0] = State.combinedMaster[1] = c.master;
        Set(MCH_SYNTH, MAKELONG(c.value, c.value));
        EXPECT_EQ(platform::testing::CardRegister("awp.line.3"), MAKELONG(c.scaledByte, c.scaledByte)) << int(c.master);
        Set(MCH_WAVE, MAKELONG(c.value, c.value));
        EXPECT_EQ(platform::testing::CardRegister("awp.line.1"), MAKELONG(c.upperByte, c.upperByte)) << int(c.master);
    }
    State.combinedMaster[0] = State.combinedMaster[1] = 255;
    Set(MCH_SYNTH, MAKELONG(0x8000, 0x8000)); // byte 0x80, which reads back one step lower
    EXPECT_EQ(Get(MCH_SYNTH), MAKELONG(0x7F00, 0x7F00));
    // The combined output scales the lines it is read from: the loudest (both at 0x80) reaches the master.
    Set(MCH_MASTER, MAKELONG(0x4000, 0x2000));
    EXPECT_EQ(State.combinedMaster[0], 0x40);
    EXPECT_EQ(platform::testing::CardRegister("awp.line.3"), MAKELONG(0x40, 0x20));
    EXPECT_EQ(platform::testing::CardRegister("awp.line.1"), MAKELONG(0x40, 0x20));
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0x4000, 0x2000));
}

// A line set to silence is muted: on the first card by its bit of the card's one mute mask, on the
// second by its own code. Muted, it reads 0 whatever level it holds.
TEST_F(ChannelFunctionsTest, AwpLinesMuteByTheirCardsCodes)
{
    struct Case {
        const char* profile;
        int channel;
        const char* line;
        const char* muteRegister;
        // The register's whole expected value. For the shared mask this also shows that no other
        // line's bit is set.
        DWORD muted;
    };
    const Case cases[] = { { "AWAVE16", MCH_SYNTH, "awp.line.3", "awp.mutemask", 8 },
        { "AWAVE16", MCH_CD, "awp.line.4", "awp.mutemask", 4 }, { "AWAVE16", MCH_MONITOR, "awp.line.5", "awp.mutemask", 16 },
        { "AWAVE2", MCH_WAVE, "awp.line.0", "awp.mute.8", 1 }, { "AWAVE2", MCH_MIC, "awp.line.3", "awp.mute.11", 1 } };
    for (const Case& c : cases) {
        // Several cards are opened within one test, so what State holds of the card before must go
        // first.
        ResetCardState();
        Open(c.profile, c.profile);
        // With the master at full, scaling cannot silence a line and be taken for a mute.
        State.combinedMaster[0] = State.combinedMaster[1] = 255;
        Set(c.channel, 0);
        EXPECT_EQ(platform::testing::CardRegister(c.muteRegister), c.muted) << c.profile << " " << c.line;
        // Puts a level under the mute, so a reading of 0 can come from the mute alone.
        platform::testing::PresetCardRegister(c.line, MAKELONG(0x80, 0x80));
        EXPECT_EQ(Get(c.channel), 0u) << c.profile << " " << c.line;
        Set(c.channel, 0xFFFFFFFF);
        EXPECT_EQ(platform::testing::CardRegister(c.muteRegister), 0u) << c.profile << " " << c.line;
        EXPECT_NE(Get(c.channel), 0u) << c.profile << " " << c.line;
    }
}

// The panel binds only the combined output on these cards; what it sets is heard and reads back.
struct AwpCard {
    const char* profile;
    const char* waveLine;
    const char* synthLine;
    std::vector<const char*> offLines; // output lines the card comes with off: CD, and microphone on the second
};
// GoogleTest finds this by argument-dependent lookup and shows the profile's name in failures
// instead of the struct's bytes. It has to stay in AwpCard's namespace.
void PrintTo(const AwpCard& card, std::ostream* out) { *out << card.profile; }

class AwpCombinedTest : public ChannelFunctionsTest, public ::testing::WithParamInterface<AwpCard> { };

// The master is checked by the gain that results, with left as first and right as second: 0x80 of
// 0xFF is about 0.5, and 0x40 about 0.25. Just the high byte of a level is kept, so 0xFFFF reads
// back as 0xFF00.
TEST_P(AwpCombinedTest, TheCombinedOutputIsHeard)
{
    Open(GetParam().profile, GetParam().profile);
    Set(MCH_MASTER, MAKELONG(0x8000, 0x4000));
    EXPECT_NEAR(platform::testing::CardWaveGain().first, 0.5f, 0.01f);
    EXPECT_NEAR(platform::testing::CardSynthGain().second, 0.25f, 0.01f);
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0x8000, 0x4000));
    Set(MCH_MASTER, 0);
    EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(0.0f, 0.0f));
    Set(MCH_MASTER, MAKELONG(0xFFFF, 0xFFFF));
    EXPECT_EQ(platform::testing::CardSynthGain(), std::make_pair(1.0f, 1.0f)) << "back from silence";
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0xFF00, 0xFF00));
}

// Nothing is set before the reading, so the master's value has to come from the card's lines and
// not from an earlier Set.
TEST_P(AwpCombinedTest, AFreshCardPlaysAtFullAndReadsFull)
{
    Open(GetParam().profile, GetParam().profile);
    EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(platform::testing::CardSynthGain(), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0xFF00, 0xFF00));
}

TEST_P(AwpCombinedTest, TheMasterFollowsTheLoudestHeardLineAndKeepsTheirProportions)
{
    Open(GetParam().profile, GetParam().profile);
    // Set by another program: wave at a quarter, synthesizer at a half.
    platform::testing::PresetCardRegister(GetParam().waveLine, MAKELONG(0x40, 0x40));
    platform::testing::PresetCardRegister(GetParam().synthLine, MAKELONG(0x80, 0x80));
    State.combinedMaster[0] = State.combinedMaster[1] = 0; // read afresh, as by a panel opened now
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0x8000, 0x8000));
    // The louder line, at 0x80, is the master's level. Setting 0x40 halves both lines, 0x40 to
    // 0x20 and 0x80 to 0x40, and their ratio of one to two stays.
    Set(MCH_MASTER, MAKELONG(0x4000, 0x4000));
    EXPECT_EQ(platform::testing::CardRegister(GetParam().waveLine), MAKELONG(0x20, 0x20));
    EXPECT_EQ(platform::testing::CardRegister(GetParam().synthLine), MAKELONG(0x40, 0x40));
    EXPECT_EQ(Get(MCH_MASTER), MAKELONG(0x4000, 0x4000));
}

// Silence through the master, by a mute or by a drag through 0, brings back only the lines that
// were on, in their proportions.
TEST_P(AwpCombinedTest, LinesThatWereOffStayOffThroughSilence)
{
    Open(GetParam().profile, GetParam().profile);
    platform::testing::PresetCardRegister(GetParam().synthLine, MAKELONG(0x80, 0x80));
    auto expectOnlyTheLinesThatWereOn = [&](const char* how, DWORD wave, DWORD synth) {
        EXPECT_EQ(platform::testing::CardRegister(GetParam().waveLine), wave) << how;
        EXPECT_EQ(platform::testing::CardRegister(GetParam().synthLine), synth) << how;
        for (const char* off : GetParam().offLines)
            EXPECT_EQ(platform::testing::CardRegister(off), 0u) << how << ": " << off;
    };
    MuteLine master(MCH_MASTER);
    // Reads the card's levels into the line before it is muted, so that there is something to come
    // back to.
    master.Refresh();
    master.Mute();
    EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(0.0f, 0.0f));
    master.Unmute();
    expectOnlyTheLinesThatWereOn("mute, unmute", MAKELONG(0xFF, 0xFF), MAKELONG(0x80, 0x80));
    master.left = master.right = 0;
    master.Apply();
    master.left = master.right = 50;
    master.Apply();
    // Level 50 is 50 × 655 = 0x7FEE, so the master's byte is 0x7F. The wave line returns from 0xFF
    // to 0x7F and the synthesizer from 0x80 to 128 × 127 / 255 = 63 = 0x3F.
    expectOnlyTheLinesThatWereOn("through 0", MAKELONG(0x7F, 0x7F), MAKELONG(0x3F, 0x3F));
    EXPECT_NEAR(platform::testing::CardWaveGain().first, 0.5f, 0.01f);
}

// The profile name becomes part of the test's name, so it must be unique in this list and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cards, AwpCombinedTest,
    ::testing::Values(AwpCard { "AWAVE16", "awp.line.1", "awp.line.3", { "awp.line.4" } },
        AwpCard { "AWAVE2", "awp.line.0", "awp.line.2", { "awp.line.1", "awp.line.3" } }),
    [](const auto& info) { return std::string(info.param.profile); });

// The mixer is held open just for the length of one call. The device wants right in the low word,
// so the setter swaps the words and the getter swaps them back.
TEST_F(ChannelFunctionsTest, MmMixerOpensActsAndClosesWithSwappedWords)
{
    Open("MV2", "");
    Set(MCH_LINE, MAKELONG(0x1111, 0x2222)); // destination 2
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "mixOpen", 0, 0, kPointerArg, 0 }, { "mixSetControl", 1, 2, 2, MAKELONG(0x2222, 0x1111) },
                               { "mixClose", 1, 0, 0, 0 } }));
    EXPECT_EQ(Get(MCH_LINE), MAKELONG(0x1111, 0x2222));
    platform::card::CardProfile failing = platform::testing::CardProfileNamed("MV2");
    failing.mmMixerOpenFails = true;
    platform::testing::UseCardProfile(failing);
    // A marker value: if the mixer does not open, the getter must return an error and leave the
    // caller's value alone. The Get helper would hide both.
    DWORD value = 77;
    const ChannelEntry& e = ChannelTable[MCH_LINE];
    EXPECT_NE(e.get(e.parameter, &value), 0);
    EXPECT_EQ(value, 77u);
}

// A device may report more destinations than the channel maps cover. With 40 of them the table
// must still be built, and the channels from the maps must keep their parameters.
TEST_F(ChannelFunctionsTest, DestinationsBeyondTheMapsBindNothing)
{
    platform::card::CardProfile profile = platform::testing::CardProfileNamed("Z1");
    profile.mmMixers[0].destinations = 40;
    Choose(profile, "");
    MixerLine line(MCH_MASTER);
    EXPECT_EQ(ChannelTable[MCH_WAVE].parameter, 5); // the maps' own destinations still bind
    EXPECT_EQ(ChannelTable[MCH_SRC_MIX].parameter, 4);
}

} // namespace
