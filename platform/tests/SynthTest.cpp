// The real synthesizer rendering into memory: notes sound at their stamps plus the latency.

#include "kernel/Desktop.h"
#include "platform/Multimedia.h"
#include "platform/testing/OfflineSynth.h"
#include "platform/testing/SynthLevels.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::testing;

namespace {

constexpr double kRate = 44100.0;
constexpr uint32_t kLatencyMs = 20;
constexpr int kScale[] = { 60, 62, 64, 65, 67, 69, 71, 72 };
constexpr uint64_t kNoteMs = 150;
// Far enough apart for a piano's release to die away; the odd step puts the stamps at every
// position within the synthesizer's 64-frame blocks.
constexpr uint64_t OnMs(size_t i)
{
    return 100 + 1207 * i;
}
constexpr float kSilence = 1e-4f;
constexpr float kOnsetLevel = 1e-3f;
constexpr size_t kBlockFrames = 64;

struct Player {
    HMIDIOUT out;
    std::vector<std::pair<uint64_t, DWORD>> due; // (stamp, message), in time order
    size_t next = 0;
};

// A 1 ms periodic timer sends what is due, as a sequencer's clock does.
void OnTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    auto* player = reinterpret_cast<Player*>(user);
    DWORD now = timeGetTime();
    for (; player->next < player->due.size() && player->due[player->next].first <= now; ++player->next)
        EXPECT_EQ(midiOutShortMsg(player->out, player->due[player->next].second), MMSYSERR_NOERROR);
}

DWORD NoteOn(int key)
{
    return 0x600090u | (static_cast<DWORD>(key) << 8);
}
DWORD NoteOff(int key)
{
    return 0x000080u | (static_cast<DWORD>(key) << 8);
}

size_t Frame(double ms)
{
    return static_cast<size_t>(std::llround(ms * kRate / 1000.0));
}
double Ms(size_t frame)
{
    return static_cast<double>(frame) * 1000.0 / kRate;
}

float Peak(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame)
{
    float peak = 0;
    for (size_t i = 2 * fromFrame; i < 2 * toFrame && i < stereo.size(); ++i)
        peak = std::max(peak, std::abs(stereo[i]));
    return peak;
}

size_t FirstAbove(const std::vector<float>& stereo, size_t fromFrame, float level)
{
    size_t frame = fromFrame;
    while (
        2 * frame + 1 < stereo.size() && std::abs(stereo[2 * frame]) < level && std::abs(stereo[2 * frame + 1]) < level)
        ++frame;
    return frame;
}

void Dry(HMIDIOUT out)
{
    // No reverb or chorus, so a note's end is silence.
    EXPECT_EQ(midiOutShortMsg(out, 0x005BB0), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x005DB0), MMSYSERR_NOERROR);
}

// How long after its note on each key's sound first reaches the onset level: the SoundFont's own
// attack, measured on notes sent from task code at a block boundary, which start exactly there.
std::vector<double> AttackMs()
{
    OfflineSynth synth(kRate);
    EXPECT_TRUE(synth.Loaded()) << synth.Error();
    HMIDIOUT out;
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Dry(out);
    std::vector<double> attack;
    for (int key : kScale) {
        EXPECT_EQ(midiOutShortMsg(out, NoteOn(key)), MMSYSERR_NOERROR);
        std::vector<float> note = synth.Render(kBlockFrames * 100);
        EXPECT_EQ(midiOutShortMsg(out, NoteOff(key)), MMSYSERR_NOERROR);
        attack.push_back(Ms(FirstAbove(note, 0, kOnsetLevel)));
        (void)synth.Render(kBlockFrames * 1000);
    }
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    return attack;
}

TEST(SynthTest, ACMajorScaleSoundsWhereItsNotesAreAndIsSilentBetween)
{
    TestDesktop desktop;
    std::vector<double> attackMs = AttackMs();
    OfflineSynth synth(kRate, kLatencyMs);
    ASSERT_TRUE(synth.Loaded()) << synth.Error();
    Player player;
    ASSERT_EQ(midiOutOpen(&player.out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Dry(player.out);
    for (size_t i = 0; i < std::size(kScale); ++i) {
        player.due.emplace_back(OnMs(i), NoteOn(kScale[i]));
        player.due.emplace_back(OnMs(i) + kNoteMs, NoteOff(kScale[i]));
    }
    UINT timer = timeSetEvent(1, 1, &OnTick, reinterpret_cast<DWORD_PTR>(&player), TIME_PERIODIC);
    ASSERT_NE(timer, 0);
    uint64_t endMs = OnMs(std::size(kScale));
    desktop.AdvanceTo(endMs);
    ASSERT_EQ(timeKillEvent(timer), TIMERR_NOERROR);
    ASSERT_EQ(player.next, player.due.size());

    std::vector<float> sound = synth.Render(Frame(static_cast<double>(endMs)));
    for (size_t i = 0; i < std::size(kScale); ++i) {
        double onMs = static_cast<double>(OnMs(i) + kLatencyMs);
        SCOPED_TRACE("note " + std::to_string(kScale[i]) + " stamped " + std::to_string(onMs) + " ms");
        double quietFromMs = i == 0 ? 0.0 : static_cast<double>(OnMs(i - 1) + kLatencyMs + kNoteMs + 900);
        EXPECT_LT(Peak(sound, Frame(quietFromMs), Frame(onMs - 1.0)), kSilence);
        EXPECT_GT(Peak(sound, Frame(onMs + 10.0), Frame(onMs + kNoteMs)), 0.02f);
        double onsetMs = Ms(FirstAbove(sound, Frame(onMs - 5.0), kOnsetLevel)) - attackMs[i];
        EXPECT_NEAR(onsetMs, onMs, 1.0);
    }
    EXPECT_EQ(midiOutClose(player.out), MMSYSERR_NOERROR);
}

TEST(SynthTest, AResetEndsEveryNoteAndDropsWhatIsQueued)
{
    TestDesktop desktop;
    OfflineSynth synth(kRate, kLatencyMs);
    ASSERT_TRUE(synth.Loaded()) << synth.Error();
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Dry(out);
    EXPECT_EQ(midiOutShortMsg(out, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x7F40), MMSYSERR_NOERROR); // running status: E4 on as well
    std::vector<float> sounding = synth.Render(Frame(100));
    EXPECT_GT(Peak(sounding, Frame(10), Frame(100)), 0.02f);
    platform::Desktop::Current()->ScheduleInterrupt(
        50, [&] { EXPECT_EQ(midiOutShortMsg(out, 0x7F4390), MMSYSERR_NOERROR); });
    desktop.AdvanceTo(60);
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    std::vector<float> after = synth.Render(Frame(2000));
    EXPECT_LT(Peak(after, Frame(1500), Frame(2000)), kSilence);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

// The synthesizer's level kept by the card is heard from the start of the next run.
TEST(SynthTest, TheKeptLevelIsHeardOnTheNextRun)
{
    TestDesktop desktop;
    constexpr DWORD kQuarter = 0x40004000;
    {
        OfflineSynth synth(kRate);
        ASSERT_TRUE(synth.Loaded()) << synth.Error();
        EXPECT_EQ(midiOutSetVolume(0, kQuarter), MMSYSERR_NOERROR);
    }
    RestartCard();
    OfflineSynth synth(kRate);
    ASSERT_TRUE(synth.Loaded()) << synth.Error();
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Dry(out);
    auto play = [&] {
        EXPECT_EQ(midiOutShortMsg(out, NoteOn(60)), MMSYSERR_NOERROR);
        float peak = Peak(synth.Render(Frame(300)), 0, Frame(300));
        EXPECT_EQ(midiOutShortMsg(out, NoteOff(60)), MMSYSERR_NOERROR);
        (void)synth.Render(Frame(2000));
        return peak;
    };
    const float kept = play();
    EXPECT_EQ(midiOutSetVolume(0, 0xFFFFFFFF), MMSYSERR_NOERROR);
    const float full = play();
    ASSERT_GT(full, 0.02f);
    EXPECT_NEAR(kept / full, 0x4000 / 65535.0, 0.01);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

// At the mixer's Default, where the CD's tones play at RMS 0.13 and a half-scale wave at 0.23, a
// typical song plays near them, and a dense one stays below full scale.
TEST(SynthTest, AtTheMixersDefaultATypicalSongSitsNearTheOtherSourcesAndADenseOneDoesNotClip)
{
    TestDesktop desktop;
    std::string error;
    const auto typical = RenderedSongLevel(TypicalGmSong(), error);
    if (!typical)
        GTEST_SKIP() << error;
    const auto dense = RenderedSongLevel(DenseGmSong(), error);
    ASSERT_TRUE(dense) << error;
    EXPECT_LT(dense->peak * kMixerDefaultScale, 1.0);
    const double rms = typical->rms * kMixerDefaultScale;
    EXPECT_GT(rms, 0.065) << "6 dB under the CD's tones";
    EXPECT_LT(rms, 0.23) << "a half-scale wave";
}

} // namespace
