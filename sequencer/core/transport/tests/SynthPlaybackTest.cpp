// A song played through the real synthesizer, rendered offline: each note sounds where the tempo map
// puts it.

#include "ReferenceClock.h"
#include "TransportTest.h"

#include "sequencer/core/TempoMap.h"

#include "engine/Song.h"
#include "platform/testing/OfflineSynth.h"

#include <cmath>

namespace {

constexpr double kRate = 44100.0;
constexpr uint32_t kLatencyMs = 20;
constexpr uint64_t kLeadMs = 20;
// A tenth of the onset level, so a faint tail fails the silence check well before it could pass
// for a new note.
constexpr float kSilence = 1e-4f;
constexpr float kOnsetLevel = 1e-3f;
constexpr double kLongestAttackMs = 15.0;

size_t Frame(double ms)
{
    return static_cast<size_t>(std::llround(ms * kRate / 1000.0));
}

double Ms(size_t frame)
{
    return static_cast<double>(frame) * 1000.0 / kRate;
}

// Samples are interleaved left and right, and either channel reaching the level ends the search.
// If none does, the result is the end of the sound, which puts the onset far too late for the
// caller's check.
size_t FirstAbove(const std::vector<float>& stereo, size_t fromFrame, float level)
{
    size_t frame = fromFrame;
    while (
        2 * frame + 1 < stereo.size() && std::abs(stereo[2 * frame]) < level && std::abs(stereo[2 * frame + 1]) < level)
        ++frame;
    return frame;
}

// The end frame is exclusive, and a range past the end of the sound is cut short there.
float Peak(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame)
{
    float peak = 0;
    for (size_t i = 2 * fromFrame; i < 2 * toFrame && i < stereo.size(); ++i)
        peak = std::max(peak, std::abs(stereo[i]));
    return peak;
}

using SynthPlaybackTest = TransportTest;

TEST_F(SynthPlaybackTest, EveryNoteSoundsAtItsTimeInTheTempoMap)
{
    platform::testing::OfflineSynth synth(kRate, kLatencyMs);
    if (!synth.Loaded())
        GTEST_SKIP() << synth.Error();
    Song& song = TheSong();
    AddTrack(0, 0);
    AddEvent(0, 0, 0xB0, 91, 0); // no reverb or chorus, so a note's end is silence
    AddEvent(0, 0, 0xB0, 93, 0);
    // A note every three seconds at 120 beats per minute, then every second and a half at 240.
    std::vector<uint32_t> noteClocks;
    // Nine notes, at clocks 192 to 9408. The step of 1152 is six quarters of 192 clocks, and the
    // tempo change at 5800 falls between the notes at 4800 and 5952, so it never coincides with an
    // onset.
    for (uint32_t clock = 192; clock < 10000; clock += 1152)
        noteClocks.push_back(clock);
    ASSERT_TRUE(song.tempoMap->SetTempo(5800, 250000, false, song));
    for (const uint32_t clock : noteClocks)
        AddNote(0, clock, 60, 100, 96);
    const uint64_t startMs = m_desktop.ElapsedMs();
    ASSERT_TRUE(Play());
    ReferenceClock reference(192, { { 0, 500000 }, { 5800, 250000 } });
    // The reference counts from the end of the lead, so start and lead are added; the extra 1500
    // ms leave room for the last note to sound.
    const uint64_t endMs = startMs + kLeadMs + reference.MsOf(noteClocks.back()) + 1500;
    PlayUntil(endMs);
    const std::vector<float> sound = synth.Render(Frame(static_cast<double>(endMs)));

    double attackMs = -1.0;
    for (size_t i = 0; i < noteClocks.size(); ++i) {
        const double dueMs = static_cast<double>(startMs + kLeadMs + reference.MsOf(noteClocks[i]) + kLatencyMs);
        SCOPED_TRACE("note at clock " + std::to_string(noteClocks[i]) + ", due " + std::to_string(dueMs) + " ms");
        EXPECT_LT(Peak(sound, Frame(dueMs - 300.0), Frame(dueMs - 1.0)), kSilence);
        // The search begins 5 ms before the due time, so that a slightly early onset is measured
        // as early instead of being missed.
        const double onsetMs = Ms(FirstAbove(sound, Frame(dueMs - 5.0), kOnsetLevel));
        if (attackMs < 0.0)
            attackMs = onsetMs - dueMs; // the SoundFont's own attack
        // The first note sets the attack and the later ones must match it within a millisecond,
        // which exposes drift across the tempo change; the bounds below limit the attack itself.
        EXPECT_NEAR(onsetMs - dueMs, attackMs, 1.0);
    }
    EXPECT_GE(attackMs, 0.0);
    EXPECT_LE(attackMs, kLongestAttackMs);
}

} // namespace
