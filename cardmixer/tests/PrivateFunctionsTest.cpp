// Channel functions over the drivers' private messages that the snapshots only name: the
// alternative and inverted levels, the Aztech switch mask and gain, card 45's mwave.ini and card 33.

#include "CardFixture.h"
#include "ChannelSnapshot.h"
#include "cardmixer/MixerLine.h"
#include "platform/Profile.h"

using namespace cardmixer;
using namespace cardmixer::testing;
using platform::testing::CardCall;
using platform::testing::CardCalls;
using platform::testing::CardRegister;
using platform::testing::ClearCardCalls;
using platform::testing::kPointerArg;

namespace {

// Counts refreshes so that a test can see a channel function reach the group registered in State.
struct CountingGroup final : RefreshableGroup {
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

class PrivateFunctionsTest : public CardFixture {
protected:
    // Opens the card and builds one mixer line, then drops the calls both made, so a test's
    // expectations on CardCalls cover only its own Set and Get.
    void Open(platform::card::CardProfile profile, const char* id)
    {
        Choose(profile, id);
        MixerLine first(MCH_MASTER);
        ClearCardCalls();
    }
    // Calls the table entry's function directly with the entry's own parameter, so the 32-bit
    // value reaches it without a MixerLine in between. The channel must be a valid index, as
    // nothing checks it here.
    void Set(int channel, DWORD value)
    {
        const ChannelEntry& e = ChannelTable[static_cast<size_t>(channel)];
        e.set(e.parameter, value);
    }
    DWORD Get(int channel)
    {
        // Starts at 0, so a getter that stores nothing reads as 0.
        DWORD value = 0;
        const ChannelEntry& e = ChannelTable[static_cast<size_t>(channel)];
        e.get(e.parameter, &value);
        return value;
    }
};

TEST_F(PrivateFunctionsTest, AlternativeAndInvertedLevels)
{
    platform::card::CardProfile profile = platform::testing::CardProfileNamed("ITEMS");
    // The profile is a local copy, so the change must come before Open hands it to the card.
    for (auto& aux : profile.aux)
        aux.capabilityWord = 0x00030000;
    Open(profile, "ESNQ"); // card 17
    EXPECT_EQ(FamilyOf(ChannelTable[MCH_CD].set, ChannelTable[MCH_CD].get), "VolumeAlt");
    EXPECT_EQ(FamilyOf(ChannelTable[MCH_RECGAIN].set, ChannelTable[MCH_RECGAIN].get), "Alt");
    Set(MCH_CD, 0x11112222);
    // One Set makes two calls, the plain volume and then message 1012 with the same value as its
    // second parameter; the comparison holds their order too.
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "auxSetVolume", 1, 0, 0x11112222, 0 },
                               { "auxOutMessage", 1, 1012, 0, 0x11112222 } }));
    EXPECT_EQ(Get(MCH_CD), 0x11112222u);
    ClearCardCalls();
    Set(MCH_SYNTH2, 0x0000FFFF); // inverted, on the private-message device
    // Each half goes out as 0xFFFF minus itself: the low 0xFFFF becomes 0 and the high 0 becomes
    // 0xFFFF, giving 0xFFFF0000. It is sent twice, for 8 and then 6, and Get inverts it back.
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "auxOutMessage", 0, 1104, 8, 0xFFFF0000 },
                               { "auxOutMessage", 0, 1104, 6, 0xFFFF0000 } }));
    EXPECT_EQ(Get(MCH_SYNTH2), 0x0000FFFFu);
}

TEST_F(PrivateFunctionsTest, AztechSwitchMaskAndRecordGain)
{
    Open(platform::testing::CardProfileNamed("AZTECH-AUDIO16"), "");
    ASSERT_EQ(CardType, 37);
    CountingGroup stereo;
    // State keeps a plain pointer to this local, so it has to be set back to null before the test
    // leaves the scope.
    State.recordGainStereoGroup = &stereo;
    Set(13, 0xFFFF);
    // Switching on sets bit 0x8000 in both halves of the mask, hence 0x80008000.
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4082, 1, 0x80008000 }));
    EXPECT_EQ(stereo.refreshes, 1);
    EXPECT_EQ(Get(13), 0xFFFFu);
    EXPECT_EQ(Get(15), 0u);
    Set(13, 0);
    EXPECT_EQ(CardRegister("aux0.mask"), 0u);
    Set(MCH_RECGAIN, 0x12345678);
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4082, 8, 0x12345678 }));
    State.recordGainStereoGroup = nullptr;

    // Card 34 changes its bits in the mask it reads; other models answer the gain elsewhere.
    ResetCardState();
    // The second card is opened within the same test, so what was detected for the first must be
    // forgotten as well.
    ResetCardDetection();
    Open(platform::testing::CardProfileNamed("AZTECH-AUDIO16"), "AZTECH-PRO-16");
    // Preset after Open, so these bits are there when Set reads the mask: 0x0003 with 0x8000 added
    // is 0x8003 in each half, and switching off takes away 0x8000 alone.
    platform::testing::PresetCardRegister("aux0.mask", 0x00030003);
    Set(13, 0xFFFF);
    EXPECT_EQ(CardRegister("aux0.mask"), 0x80038003u);
    Set(13, 0);
    EXPECT_EQ(CardRegister("aux0.mask"), 0x00030003u);
    Set(MCH_RECGAIN, 0x100);
    // Here the gain travels as the first parameter; on card 37 it was the second.
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4811, 0x100, 0 }));
}

TEST_F(PrivateFunctionsTest, Card45SourcesLiveInMwaveIni)
{
    Open(platform::testing::CardProfileNamed("MWAVE"), "");
    ASSERT_EQ(CardType, 45);
    Set(11, 0); // off writes nothing
    EXPECT_TRUE(CardCalls().empty());
    Set(11, 0xFFFF);
    char text[8] = "";
    // The default is empty, so a key that was never written would fail the comparison.
    GetPrivateProfileString("PCMWAVE", "auxlinein", "", text, sizeof text, "mwave.ini");
    EXPECT_STREQ(text, "3");
    // The earlier off left no call, so these two messages, 0 and then 1, both come from switching
    // on.
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "auxOutMessage", 0, 0x4001, 0, 0 }, { "auxOutMessage", 0, 0x4001, 1, 0 } }));
    EXPECT_EQ(Get(11), 0xFFFFu);
    EXPECT_EQ(Get(16), 0u);
    Set(14, 0xFFFF);
    GetPrivateProfileString("PCMWAVE", "RECIN", "", text, sizeof text, "mwave.ini");
    EXPECT_STREQ(text, "1");
    EXPECT_EQ(Get(15), 0u);
    Set(MCH_RECGAIN, 0x00400040);
    EXPECT_EQ(Get(MCH_RECGAIN), 0x00400040u);
}

TEST_F(PrivateFunctionsTest, Card33LevelsAndInput)
{
    Open(platform::testing::CardProfileNamed("MOZART"), "MOZART");
    Set(MCH_SYNTH, 0x7FFF7FFF);
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4005, 0x7FFF7FFF, 0 }));
    EXPECT_EQ(Get(MCH_SYNTH), 0x7FFF7FFFu);
    // The getter passes an address for the driver to fill, which the record shows as kPointerArg
    // because its value varies.
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4004, kPointerArg, 0 }));
    Set(MCH_SRC_MICBOOST, 0); // the input is selected whatever the value
    EXPECT_EQ(CardCalls().back(), (CardCall { "auxOutMessage", 0, 0x4012, 2, 0 }));
    EXPECT_EQ(Get(MCH_SRC_MICBOOST), 0xFFFFu);
    EXPECT_EQ(Get(MCH_SRC_AUX), 0u);
    // The card's synthesizer line is heard.
    auto [left, right] = platform::testing::CardSynthGain();
    // The level set at the start of the test still holds after the input was selected.
    EXPECT_NEAR(left, 0x7FFF / 65535.0, 1e-4);
    EXPECT_NEAR(right, 0x7FFF / 65535.0, 1e-4);
}

} // namespace
