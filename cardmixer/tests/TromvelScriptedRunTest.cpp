// A user's session with TROMVEL on a stereo card: dragging the master slider writes the card's
// master control, which the synthesizer is heard through; the notices of the program's own writes
// are counted off without a refresh; a change made by another program moves the slider.

#include "TromvelFixture.h"
#include "cardmixer/ChannelTable.h"
#include "cardmixer/LevelGroups.h"
#include "platform/Input.h"
#include "platform/Rects.h"

#include <algorithm>

using namespace tromvel::testing;
using platform::testing::CardCall;
using platform::testing::CardCalls;
using platform::testing::CardRegister;
using platform::testing::PresetCardRegister;

namespace {

constexpr int kMaster = 500;
constexpr int kPan = 501;
constexpr DWORD kMasterControl = 5; // the stereo profile's master line

class TromvelScriptedRunTest : public TromvelFixture {
protected:
    static size_t Count(const std::string& api, DWORD control)
    {
        return static_cast<size_t>(std::count_if(CardCalls().begin(), CardCalls().end(),
            [&](const CardCall& c) { return c.api == api && c.message == static_cast<int64_t>(control); }));
    }
    // The master level the panel shows: the slider is upside down.
    static int ShownMaster(HWND panel) { return 99 - SliderPosition(panel, kMaster); }
    // The pan the panel shows: 99 at L.
    static int ShownPan(HWND panel) { return 99 - SliderPosition(panel, kPan); }
};

TEST_F(TromvelScriptedRunTest, DraggingTheMasterSliderSetsTheCardAndAnotherProgramsChangeMovesIt)
{
    Pose("MSWSS", "MSWSS");
    PresetCardRegister("mixer.5.0", 20 * 655);
    PresetCardRegister("mixer.5.1", 20 * 655);
    HWND frame = Start();
    ASSERT_TRUE(frame);
    HWND panel = PanelOf(frame);
    ASSERT_TRUE(panel);
    EXPECT_EQ(ShownMaster(panel), 20);
    EXPECT_NEAR(platform::testing::CardSynthGain().first, 20 * 655 / 65535.0, 1e-4);

    platform::testing::ClearCardCalls();
    DragThumb(panel, kMaster, 0, -60);

    const int dragged = ShownMaster(panel);
    EXPECT_GT(dragged, 50);
    EXPECT_GT(Count("mixerSetControlDetails", kMasterControl), 0u) << "the drag wrote the master control";
    EXPECT_EQ(Count("mixerGetControlDetails", kMasterControl), 0u) << "its own notices refreshed nothing";
    const int pan = 99 - SliderPosition(panel, kPan);
    EXPECT_EQ(pan, 49) << "20 left and 20 right read as pan 49";
    const cardmixer::StereoLevels levels = cardmixer::LevelsFromVolumePan(static_cast<int16_t>(dragged), static_cast<int16_t>(pan));
    const DWORD left = CardRegister("mixer.5.0");
    EXPECT_EQ(left, static_cast<DWORD>(levels.left * 655)) << "volume " << dragged;
    EXPECT_EQ(CardRegister("mixer.5.1"), static_cast<DWORD>(levels.right * 655));
    EXPECT_NEAR(platform::testing::CardSynthGain().first, left / 65535.0, 1e-4);
    Photograph("tromvel-dragged.png");

    // Another program turns the master up full: the notice refreshes the panel.
    PresetCardRegister("mixer.5.1", 0xFFFF);
    platform::testing::ExternalCardChange("mixer.5.0", 0xFFFF);
    m_desktop.RunUntilIdle();
    EXPECT_GT(Count("mixerGetControlDetails", kMasterControl), 0u);
    EXPECT_EQ(ShownMaster(panel), 99);
    EXPECT_EQ(SliderPosition(panel, kMaster), 0) << "the thumb stands at the top";
    Photograph("tromvel-outside-change.png");
    Close(frame);
}

// Under each card the panel shows what the card plays: as it comes, with the master dragged down,
// back at the top, and with the pan dragged to L, where only the left side is heard.
TEST_F(TromvelScriptedRunTest, TheMasterAndThePanShowWhatTheCardPlays)
{
    m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() });
    const std::pair<const char*, const char*> cards[] = { { "MSWSS", "" }, { "MV2", "" }, { "Z1", "" }, { "ARIA", "" },
        { "CSDEMO", "CSDEMO" }, { "MOZART", "MOZART" }, { "AWAVE16", "" }, { "AWAVE2", "" } };
    for (auto [profile, cardId] : cards) {
        Pose(profile, cardId);
        HWND frame = Start();
        ASSERT_TRUE(frame) << profile;
        HWND panel = PanelOf(frame);
        // Left and right as the master and the pan the panel shows make them.
        auto heardAsShown = [&](const char* when) {
            const cardmixer::StereoLevels shown = cardmixer::LevelsFromVolumePan(static_cast<int16_t>(ShownMaster(panel)),
                static_cast<int16_t>(ShownPan(panel)));
            auto [left, right] = platform::testing::CardWaveGain();
            EXPECT_NEAR(left, cardmixer::VolumeFromLevel(shown.left) / 65535.0, 0.01) << profile << ", " << when;
            EXPECT_NEAR(right, cardmixer::VolumeFromLevel(shown.right) / 65535.0, 0.01) << profile << ", " << when;
        };
        EXPECT_EQ(ShownMaster(panel), 99) << profile;
        EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(1.0f, 1.0f)) << profile << ", as it comes";
        DragThumb(panel, kMaster, 0, 40);
        EXPECT_LT(ShownMaster(panel), 90) << profile;
        heardAsShown("dragged down");
        DragThumb(panel, kMaster, 0, -200);
        EXPECT_EQ(ShownMaster(panel), 99) << profile;
        heardAsShown("at the top");
        DragThumb(panel, kPan, -200, 0);
        EXPECT_EQ(ShownPan(panel), 99) << profile << ": L";
        heardAsShown("the pan at L");
        EXPECT_EQ(platform::testing::CardWaveGain(), std::make_pair(1.0f, 0.0f)) << profile;
        Close(frame);
    }
}

} // namespace
