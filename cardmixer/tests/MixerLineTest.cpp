// Mixer lines: scaling per card and channel, the mute line, unbound channels and the table built
// once.

#include "CardFixture.h"
#include "cardmixer/MixerLine.h"

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

// A mixer line holds left and right levels from 0 to 99 for one channel. Apply scales them for the
// card and writes them through the functions in ChannelTable, and Refresh reads them back. The
// tests compare the levels with the posed card's volume registers. The first line made also builds
// the shared table, so a test must call Bind after that or its entry would be replaced.
struct CountingGroup final : RefreshableGroup {
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class MixerLineTest : public CardFixture {
protected:
    void SetUpVolumeOnly(const char* id) { Choose(platform::testing::CardProfileNamed("VOLUMEONLY"), id); }
};

// The centred card uses only the upper half of the range: level 50 becomes 50 * 655 / 2 + 0x7FFF =
// 49142.
TEST_F(MixerLineTest, ScaledPerCardTypeAndChannel)
{
    SetUpVolumeOnly("PACKBELL"); // type 24, centred
    MixerLine cd(MCH_CD);
    cd.left = 1;
    cd.right = 50;
    cd.Apply();
    EXPECT_EQ(platform::testing::CardRegister("aux0.volume"), MAKELONG(655 / 2 + 0x7FFF, 50 * 655 / 2 + 0x7FFF));
    cd.Refresh();
    // Level 1 is written as 327 above the centre. Doubled again that is 654, just short of one
    // step of 655, so it reads back as 0.
    EXPECT_EQ(cd.left, 0);
    EXPECT_EQ(cd.right, 50);
    Bind(MCH_RECGAIN, kKindStereo, 0, &auxSetVolume, &auxGetVolume); // channel 7 keeps the plain scale
    MixerLine gain(MCH_RECGAIN);
    gain.left = 98;
    gain.right = 99;
    gain.Apply();
    // The top level is a special case: 99 gives the full 0xFFFF, not 99 * 655 = 64845.
    EXPECT_EQ(platform::testing::CardRegister("aux0.volume"), MAKELONG(98 * 655, 0xFFFF));
    Bind(MCH_PHONE, kKindSwitch, 1, &auxSetVolume, &auxGetVolume); // unscaled
    MixerLine phone(MCH_PHONE);
    phone.left = 99;
    phone.Apply();
    EXPECT_EQ(platform::testing::CardRegister("aux1.volume"), 99u);
}

TEST_F(MixerLineTest, PhoneReadsScaledOnCards36And58)
{
    for (const char* id : { "CONCERTO", "FOCUS" }) {
        ResetCardState();
        SetUpVolumeOnly(id);
        // This line is made only to have the table built before the phone channel is bound by
        // hand.
        MixerLine first(MCH_MASTER);
        Bind(MCH_PHONE, kKindSwitch, 1, &auxSetVolume, &auxGetVolume);
        platform::testing::PresetCardRegister("aux1.volume", 0xFFFF);
        MixerLine phone(MCH_PHONE);
        phone.Refresh();
        // Type 36 scales the word 0xFFFF to 99. Type 58 keeps it raw, and as a signed 16-bit
        // number it is -1.
        EXPECT_EQ(phone.left, std::string(id) == "CONCERTO" ? 99 : -1) << id;
    }
}

// An unbound channel still has callable functions, so callers need no null check. Refresh puts 0
// over the 50 set before.
TEST_F(MixerLineTest, AnUnboundChannelWritesNothingAndReadsZero)
{
    SetUpVolumeOnly("FOCUS");
    MixerLine none(MCH_TREBLE);
    EXPECT_EQ(none.kind, kKindNone);
    platform::testing::ClearCardCalls();
    none.left = 50;
    none.Apply();
    none.Refresh();
    EXPECT_EQ(none.left, 0);
    EXPECT_TRUE(platform::testing::CardCalls().empty());
    DWORD value = 0;
    EXPECT_EQ(ChannelTable[MCH_TREBLE].get(0, &value), kUnboundResult);
}

// Muting writes 0 to the card but keeps 60 and 30 in the line. The next Apply takes those back and
// ignores the new 10, then refreshes the group once so that its controls show the restored levels.
TEST_F(MixerLineTest, MuteSavesAndRestores)
{
    SetUpVolumeOnly("FOCUS");
    CountingGroup group;
    MuteLine line(MCH_CD, &group);
    line.left = 60;
    line.right = 30;
    line.Apply();
    line.Mute();
    EXPECT_EQ(platform::testing::CardRegister("aux0.volume"), 0u);
    platform::testing::ClearCardCalls();
    line.Refresh(); // the saved levels, without reading the hardware
    EXPECT_EQ(line.left, 60);
    EXPECT_EQ(line.right, 30);
    EXPECT_TRUE(platform::testing::CardCalls().empty());
    line.left = 10; // moving a control unmutes to the saved levels
    line.Apply();
    EXPECT_EQ(line.muted, 0);
    EXPECT_EQ(line.left, 60);
    EXPECT_EQ(platform::testing::CardRegister("aux0.volume"), MAKELONG(60 * 655, 30 * 655));
    EXPECT_EQ(group.refreshes, 1);
    line.Refresh();
    EXPECT_EQ(line.left, 60);
}

TEST_F(MixerLineTest, BuiltOnceAndDeviceZeroWins)
{
    platform::testing::WaveOutDeviceSpec wave = platform::testing::SoundCapture::DefaultWaveOut();
    m_desktop.Sound().SetWaveDevices({ wave, wave });
    SetUpVolumeOnly("FOCUS");
    MixerLine first(MCH_WAVE);
    EXPECT_EQ(ChannelTable[MCH_WAVE].parameter, 0);
    // Taking the devices away would leave the wave channel unbound if the table were built again.
    m_desktop.Sound().SetWaveDevices({});
    StopMixerNotifications();
    MixerLine again(MCH_WAVE); // not rebuilt after the panel closes
    EXPECT_EQ(again.kind, kKindStereo);
}

} // namespace
