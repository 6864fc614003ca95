// The card is heard: its synthesizer line scales what the software synthesizer renders.

#include "CardFixture.h"
#include "cardmixer/MixerLine.h"
#include "platform/testing/OfflineSynth.h"

#include <cmath>

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

constexpr double kRate = 44100.0;
constexpr size_t kNoteFrames = 22050;

// Root mean square, which scales in proportion to the gain, so ratios of two results compare
// gains. The samples must not be empty, as their count is the divisor.
double Rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

class SynthLevelTest : public CardFixture {
protected:
    double PlayNote(platform::testing::OfflineSynth& synth, HMIDIOUT out)
    {
        // Note on for key 60 at velocity 127, on the first MIDI channel; the low byte is the
        // status.
        EXPECT_EQ(midiOutShortMsg(out, 0x7F3C90), MMSYSERR_NOERROR);
        double level = Rms(synth.Render(kNoteFrames));
        // Note off for the same key. The tail is rendered and dropped so that it cannot add to the
        // next note's level.
        EXPECT_EQ(midiOutShortMsg(out, 0x003C80), MMSYSERR_NOERROR);
        (void)synth.Render(kNoteFrames * 4); // the release dies away
        return level;
    }
};

TEST_F(SynthLevelTest, TheSynthesizerOutputFollowsTheCardsMidiLine)
{
    Choose(platform::testing::CardProfileNamed("MSWSS"), "MSWSS");
    StartMixerNotifications(HWND(), HINSTANCE());
    platform::testing::OfflineSynth synth(kRate);
    if (!synth.Loaded())
        GTEST_SKIP() << synth.Error();
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    MixerLine line(MCH_SYNTH);
    ASSERT_EQ(line.kind, kKindStereo);
    line.left = line.right = 99;
    line.Apply();
    double full = PlayNote(synth, out);
    line.left = line.right = 50;
    line.Apply();
    double half = PlayNote(synth, out);
    line.left = line.right = 0;
    line.Apply();
    double silent = PlayNote(synth, out);
    midiOutClose(out);
    // Checked first because full is the divisor below, and a synthesizer that rendered nothing
    // would also pass the silence check.
    ASSERT_GT(full, 1e-3);
    // Level 50 is volume 32750 of 65535, so about 0.4997 of the full level.
    EXPECT_NEAR(half / full, 50.0 * 655 / 65535, 0.01);
    EXPECT_LT(silent, 1e-6);
}

} // namespace
