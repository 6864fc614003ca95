/*
 * Writes songs as timed MIDI messages and measures how loud they sound, as peak and RMS.
 * RenderedSongLevel sends the messages straight to MIDI output device 0 and renders the sound
 * between them, while HeardSong::Heard lets a caller's function play and renders alongside the
 * desktop's clock. Both gather interleaved stereo samples through RenderUpTo and finish in
 * LevelOf, so their figures can be set side by side.
 */
#include "platform/testing/SynthLevels.h"

#include "platform/Multimedia.h"
#include "platform/testing/OfflineSynth.h"
#include "platform/testing/TestDesktop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::testing {

namespace {

    constexpr uint32_t kBeatMs = 500; // 120 beats a minute
    constexpr uint32_t kBarMs = 4 * kBeatMs;
    constexpr uint8_t kDrums = 9;
    constexpr double kRate = 44100.0;
    constexpr uint64_t kListenStepMs = 10;
    constexpr uint32_t kTailMs = 1000;
    constexpr float kSilence = 1e-4f;

    // Rounds to the nearest frame: 10 ms is 441 frames, and 1 ms, at 44.1, gives 44.
    size_t FrameAt(uint64_t ms)
    {
        return static_cast<size_t>(std::llround(double(ms) * kRate / 1000.0));
    }

    // Renders what the synthesizer plays up to a frame, appended to what came before.
    void RenderUpTo(OfflineSynth& synth, size_t frame, std::vector<float>& sound)
    {
        // Each frame is two floats, so half the size is the number of frames rendered so far. A
        // frame already reached adds nothing, which lets several messages share one moment.
        if (frame <= sound.size() / 2)
            return;
        const std::vector<float> part = synth.Render(frame - sound.size() / 2);
        sound.insert(sound.end(), part.begin(), part.end());
    }

    DWORD Message(uint8_t status, uint8_t d1, uint8_t d2)
    {
        return status | (DWORD(d1) << 8) | (DWORD(d2) << 16);
    }

    // Takes notes in whatever order is handy to write them, and puts them in time order only when
    // the song is taken.
    class SongWriter {
    public:
        void Program(uint8_t channel, uint8_t program) { Add(0, Message(0xC0 | channel, program, 0)); }
        void Note(uint8_t channel, uint8_t key, uint8_t velocity, uint32_t startMs, uint32_t lengthMs)
        {
            Add(startMs, Message(0x90 | channel, key, velocity));
            Add(startMs + lengthMs, Message(0x80 | channel, key, 0));
        }
        std::vector<TimedMessage> Take()
        {
            // The sort is stable, so messages at the same time keep the order they were added:
            // programs added first at 0 stay ahead of the notes at 0. The song is then moved out,
            // so Take is for one use at the end.
            std::stable_sort(m_song.begin(), m_song.end(), [](const auto& a, const auto& b) { return a.ms < b.ms; });
            return std::move(m_song);
        }

    private:
        void Add(uint32_t ms, DWORD message) { m_song.push_back({ ms, message }); }
        std::vector<TimedMessage> m_song;
    };

    // C, A minor, F and G, a bar each, as three notes around middle C.
    constexpr std::array<std::array<uint8_t, 3>, 4> kChords { { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 },
        { 55, 59, 62 } } };
    constexpr std::array<uint8_t, 8> kTune { 72, 74, 76, 79, 76, 74, 72, 69 };

} // namespace

// Eight bars of 2000 ms, so 16 seconds, in which the four chords go round twice.
std::vector<TimedMessage> TypicalGmSong()
{
    constexpr uint8_t kPiano = 0, kBass = 1, kStrings = 2, kLead = 3;
    SongWriter song;
    song.Program(kPiano, 0);
    song.Program(kBass, 33);
    song.Program(kStrings, 48);
    song.Program(kLead, 65);
    for (uint32_t bar = 0; bar < 8; ++bar) {
        const uint32_t at = bar * kBarMs;
        const auto& chord = kChords[bar % kChords.size()];
        for (uint32_t beat = 0; beat < 4; ++beat) {
            const uint32_t beatAt = at + beat * kBeatMs;
            // Key 36 falls on beats 0 and 2 and the softer 38 on beats 1 and 3, while key 42
            // sounds twice in each beat.
            song.Note(kDrums, beat % 2 ? 38 : 36, beat % 2 ? 95 : 100, beatAt, 100);
            song.Note(kDrums, 42, 70, beatAt, 100);
            song.Note(kDrums, 42, 60, beatAt + kBeatMs / 2, 100);
            // The bass plays two octaves below the chord's first note and lets go 50 ms early,
            // leaving a gap before the same key is struck again.
            song.Note(kBass, static_cast<uint8_t>(chord[0] - 24), 90, beatAt, kBeatMs - 50);
        }
        for (uint32_t half = 0; half < 2; ++half)
            for (uint8_t key : chord)
                song.Note(kPiano, key, 75, at + half * 2 * kBeatMs, 2 * kBeatMs - 50);
        for (uint8_t key : chord)
            song.Note(kStrings, static_cast<uint8_t>(key - 12), 70, at, kBarMs);
        // Eight notes of 250 ms fill the bar. The tune starts one note further on in each bar, so
        // bar 1 begins with 74 and bar 7 with 69.
        for (uint32_t i = 0; i < kTune.size(); ++i)
            song.Note(kLead, kTune[(i + bar) % kTune.size()], 95, at + i * kBeatMs / 2, kBeatMs / 2 - 30);
    }
    return song.Take();
}

// A heavy load for the synthesizer: 64 steps of 250 ms, each striking fifteen melodic channels and
// three drum keys at velocity 127, so 18 notes at a time.
std::vector<TimedMessage> DenseGmSong()
{
    constexpr uint32_t kEighthMs = kBeatMs / 2;
    SongWriter song;
    for (uint8_t channel = 0; channel < 16; ++channel)
        if (channel != kDrums)
            song.Program(channel, static_cast<uint8_t>(channel * 8));
    for (uint32_t step = 0; step < 8 * 8; ++step) {
        const uint32_t at = step * kEighthMs;
        for (uint8_t channel = 0; channel < 16; ++channel) {
            if (channel == kDrums) {
                for (uint8_t key : { 36, 38, 42 })
                    song.Note(channel, key, 127, at, kEighthMs - 50);
                continue;
            }
            // Each channel its own line, two octaves apart from its neighbours' at most.
            const auto key = static_cast<uint8_t>(kTune[(step + channel) % kTune.size()] - 36 + 12 * (channel % 4));
            // With tune notes from 69 to 79, the keys run from 69 - 36 = 33 up to 79 - 36 + 36 =
            // 79.
            song.Note(channel, key, 127, at, kEighthMs - 10);
        }
    }
    return song.Take();
}

// Both stereo channels go into one figure. An empty buffer gives an RMS of 0 instead of a division
// by zero.
SoundLevel LevelOf(const std::vector<float>& samples)
{
    SoundLevel level;
    double sum = 0;
    for (float s : samples) {
        sum += double(s) * s;
        level.peak = std::max(level.peak, std::abs(s));
    }
    level.rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    return level;
}

// Returns nothing and fills error if the synthesizer did not load or the device does not open.
// Rendering stops at the last message, so whatever rings on after it is not measured.
std::optional<SoundLevel> RenderedSongLevel(const std::vector<TimedMessage>& song, std::string& error)
{
    OfflineSynth synth(kRate);
    if (!synth.Loaded()) {
        error = synth.Error();
        return std::nullopt;
    }
    HMIDIOUT out;
    if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        error = "MIDI output device 0 does not open";
        return std::nullopt;
    }
    std::vector<float> sound;
    // Times must ascend: a message dated before sound already rendered would be heard late.
    for (const TimedMessage& timed : song) {
        // Sent from task code, a message is heard at the start of the next rendering.
        RenderUpTo(synth, FrameAt(timed.ms), sound);
        (void)midiOutShortMsg(out, timed.message);
    }
    midiOutClose(out);
    return LevelOf(sound);
}

// Members are initialised in the order the class declares them, so m_messages and m_error must be
// declared ahead of m_rendered, whose initialiser uses both.
HeardSong::HeardSong(std::vector<TimedMessage> messages)
    : m_messages(std::move(messages))
    , m_rendered(RenderedSongLevel(m_messages, m_error))
{
    // The measuring synthesizer was local to RenderedSongLevel and is gone by now. Heard uses
    // m_synth without a check, so it may be called only if the song could be rendered.
    if (m_rendered)
        m_synth = std::make_unique<OfflineSynth>(kRate);
}

// Defined here, where OfflineSynth is a complete type, as deleting it through a unique_ptr needs.
HeardSong::~HeardSong() = default;

SoundLevel HeardSong::Heard(TestDesktop& desktop, const std::function<void()>& play)
{
    std::vector<float> sound;
    // Filling the time up to now keeps positions in the buffer in step with the desktop's clock.
    RenderUpTo(*m_synth, FrameAt(desktop.ElapsedMs()), sound);
    play();
    const uint64_t endMs = desktop.ElapsedMs() + LengthMs() + kTailMs;
    // Short steps keep the rendering close behind the clock. The tail leaves room for a player
    // that starts late.
    while (desktop.ElapsedMs() < endMs) {
        desktop.Advance(kListenStepMs);
        RenderUpTo(*m_synth, FrameAt(desktop.ElapsedMs()), sound);
    }
    // Playing may begin some time after play returns, so the measured stretch starts at the first
    // sample louder than kSilence.
    const auto onset = std::find_if(sound.begin(), sound.end(), [](float s) { return std::abs(s) > kSilence; });
    // Clearing the low bit goes back from a right sample to the left one of its frame: index 883
    // becomes 882.
    const size_t first = static_cast<size_t>(onset - sound.begin()) & ~size_t { 1 }; // a left sample
    // If nothing was heard, both ends fall at the end of the buffer and the level is that of no
    // samples.
    const size_t end = std::min(sound.size(), first + 2 * FrameAt(LengthMs()));
    return LevelOf(std::vector<float>(
        sound.begin() + static_cast<std::ptrdiff_t>(first), sound.begin() + static_cast<std::ptrdiff_t>(end)));
}

} // namespace platform::testing
