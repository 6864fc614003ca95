// What the card plays against what the mixer reads and writes, card by card: a fresh card's master
// reads as it plays, and a master the program writes is heard at that level, side by side.

#include "CardFixture.h"
#include "cardmixer/MixerLine.h"

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

struct Card {
    const char* profile;
    const char* cardId;
};
void PrintTo(const Card& card, std::ostream* out) { *out << card.profile; }

class HeardLevelTest : public CardFixture, public ::testing::WithParamInterface<Card> {
protected:
    HeardLevelTest()
    {
        // The wave output the installable driver's card knows by its ids.
        m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() });
        Choose(platform::testing::CardProfileNamed(GetParam().profile), GetParam().cardId);
        m_panel = CreateWindow("STATIC", "panel", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        StartMixerNotifications(m_panel, HINSTANCE());
    }
    // What the card plays through its master: the wave output, whose own line nobody set.
    static std::pair<float, float> Heard() { return platform::testing::CardWaveGain(); }
    static float Expected(int16_t level) { return static_cast<float>(VolumeFromLevel(level)) / 65535.0f; }

    HWND m_panel;
};

TEST_P(HeardLevelTest, AFreshCardsMasterReadsAsItPlays)
{
    MixerLine master(MCH_MASTER);
    ASSERT_NE(master.kind, kKindNone);
    master.Refresh();
    EXPECT_EQ(Heard(), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(master.left, 99);
    EXPECT_EQ(master.right, 99);
}

TEST_P(HeardLevelTest, TheMasterIsHeardAtTheLevelWrittenOnItsOwnSide)
{
    MixerLine master(MCH_MASTER);
    const std::pair<int16_t, int16_t> levels[] = { { 99, 99 }, { 72, 72 }, { 99, 0 }, { 0, 99 }, { 40, 80 }, { 99, 99 } };
    for (auto [left, right] : levels) {
        master.left = left;
        master.right = right;
        master.Apply();
        auto [heardLeft, heardRight] = Heard();
        EXPECT_NEAR(heardLeft, Expected(left), 0.01f) << left << "/" << right;
        EXPECT_NEAR(heardRight, Expected(right), 0.01f) << left << "/" << right;
        master.Refresh();
        EXPECT_NEAR(master.left, left, 1) << left << "/" << right;
        EXPECT_NEAR(master.right, right, 1) << left << "/" << right;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, HeardLevelTest,
    ::testing::Values(Card { "MSWSS", "MSWSS" }, Card { "MC-ISP-16", "MC-ISP-16" }, Card { "TEMPO", "TEMPO" },
        Card { "ROADRUNNER", "ROADRUNNER" }, Card { "AUDIO-DRIVE", "AUDIO-DRIVE" }, Card { "COMPAQ", "COMPAQ" },
        Card { "SB16", "SB16" }, Card { "CML3", "CML3" }, Card { "AZTECH-AUDIO16", "AZTECH-AUDIO16" }, Card { "MV2", "MV2" },
        Card { "Z1", "Z1" }, Card { "ARIA", "ARIA" }, Card { "MOZART", "MOZART" }, Card { "CSDEMO", "CSDEMO" },
        Card { "AWAVE16", "AWAVE16" }, Card { "AWAVE2", "AWAVE2" }),
    [](const auto& info) {
        std::string name = info.param.profile;
        std::erase(name, '-');
        return name;
    });

} // namespace
