/*
 * Turns MIDI messages into stereo sound by running FluidSynth one block at a time. Queue and Reset
 * append events to m_queued under a mutex; Mix swaps that list out, sorts it into immediate and
 * timed events, applies what is due before each block and adds the block to the caller's buffer.
 * Once Create is done, only the rendering side touches the FluidSynth objects, so the mutex guards
 * just the hand-over. The volume bypasses the queue through two atomics.
 */
#include "mm/SynthEngine.h"

#include "mm/CardGain.h"
#include "mm/MidiBytes.h"

#include <fluidsynth.h>

#include <algorithm>
#include <system_error>

namespace platform::mm {

namespace {

    // FluidSynth renders in blocks of this many frames and takes events between blocks only.
    constexpr size_t kBlockFrames = 64;
    // A typical arranged song then plays near a CD or a half-scale wave at the same mixer levels, and
    // sixteen channels at full velocity stay below full scale at the mixer's Default.
    // synth_level_bench measures both.
    constexpr double kGain = 0.4;
    constexpr int kChannels = 16;
    constexpr int kSustainPedal = 64;
    // Both event vectors start with this room, so nothing reallocates until more than 4096 events
    // wait between two mixes.
    constexpr size_t kQueueRoom = 4096;

    void QuietFluidLogs()
    {
        // The static's initializer runs once per process, whichever engine comes first. Errors
        // keep FluidSynth's own handler.
        static const bool quiet = [] {
            fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
            fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
            fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
            return true;
        }();
        (void)quiet;
    }

} // namespace

struct SynthEngine::Native {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    // The synth goes first because it uses the settings until it is deleted. Either may be null
    // when Create gave up halfway.
    ~Native()
    {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

// A configured path is final: when it is no regular file the result is empty, and the usual
// folders are not searched.
std::optional<std::filesystem::path> SynthEngine::FindSoundFont(const std::filesystem::path& configured)
{
    std::error_code ec;
    if (!configured.empty())
        return std::filesystem::is_regular_file(configured, ec) ? std::optional(configured) : std::nullopt;
    static const char* const kKnown[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    for (const char* known : kKnown)
        if (std::filesystem::is_regular_file(known, ec))
            return std::filesystem::path(known);
    // A folder that cannot be opened gives an end iterator instead of an exception, so its loop is
    // skipped. Taking the smallest path makes the choice independent of directory order: a.sf2
    // wins over b.sf2.
    for (const char* folder : { "/usr/share/sounds/sf2", "/usr/share/soundfonts" }) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".sf2" && entry.is_regular_file(ec))
                found.push_back(entry.path());
        if (!found.empty())
            return *std::min_element(found.begin(), found.end());
    }
    return std::nullopt;
}

std::unique_ptr<SynthEngine> SynthEngine::Create(
    const std::filesystem::path& soundFont, double sampleRate, std::string& error)
{
    QuietFluidLogs();
    auto native = std::make_unique<Native>();
    native->settings = new_fluid_settings();
    if (!native->settings) {
        error = "cannot make synthesizer settings";
        return nullptr;
    }
    // The rate and gain must be set before the synth is made, as it takes them from the settings
    // then. Each early return below frees what exists so far through Native.
    fluid_settings_setnum(native->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(native->settings, "synth.gain", kGain);
    native->synth = new_fluid_synth(native->settings);
    if (!native->synth) {
        error = "cannot start the synthesizer";
        return nullptr;
    }
    // The last argument makes the channels choose their presets again, now from the loaded font.
    if (fluid_synth_sfload(native->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the SoundFont " + soundFont.string();
        return nullptr;
    }
    return std::unique_ptr<SynthEngine>(new SynthEngine(std::move(native)));
}

// m_blockUsed starts at a full block, meaning nothing is left to hand out, so the first Mix
// renders before it reads.
SynthEngine::SynthEngine(std::unique_ptr<Native> native)
    : m_native(std::move(native))
    , m_block(2 * kBlockFrames)
    , m_blockUsed(kBlockFrames)
{
    m_queued.reserve(kQueueRoom);
    m_taking.reserve(kQueueRoom);
}

SynthEngine::~SynthEngine() = default;

// Up to three bytes, such as 90 3C 64, go inline; a longer message allocates, but before the lock
// is taken. Empty messages stop here because Apply reads the first byte unchecked.
void SynthEngine::Queue(std::span<const uint8_t> message, std::optional<double> playMs)
{
    if (message.empty())
        return;
    Event event;
    event.playMs = playMs;
    if (message.size() <= event.shortBytes.size()) {
        std::copy(message.begin(), message.end(), event.shortBytes.begin());
        event.shortLength = message.size();
    } else {
        event.longBytes.assign(message.begin(), message.end());
    }
    std::lock_guard lock(m_queueMutex);
    m_queued.push_back(std::move(event));
}

// Takes effect at the next Mix, in queue order: events queued before it are discarded, those
// queued after it still play.
void SynthEngine::Reset()
{
    Event event;
    event.kind = Event::Kind::Reset;
    std::lock_guard lock(m_queueMutex);
    m_queued.push_back(std::move(event));
}

void SynthEngine::SetVolume(uint32_t volume)
{
    // A low word of 0x8000 gives 32768 / 65535, about 0.5. The two sides are stored separately, so
    // one mix may see the new left with the old right.
    m_left.store(static_cast<float>(volume & 0xFFFF) / 65535.0f, std::memory_order_relaxed);
    m_right.store(static_cast<float>(volume >> 16) / 65535.0f, std::memory_order_relaxed);
}

void SynthEngine::TakeQueued()
{
    {
        // Both vectors keep their room, so neither side allocates once they have grown.
        std::lock_guard lock(m_queueMutex);
        m_taking.swap(m_queued);
    }
    for (Event& event : m_taking) {
        if (event.kind == Event::Kind::Reset) {
            // Events sorted earlier, in this batch or a previous one, are dropped here. The reset
            // itself becomes the first immediate event, so it runs before the next block.
            m_timed.clear();
            m_now.clear();
            m_now.push_back(std::move(event));
        } else if (event.playMs) {
            m_timed.emplace(*event.playMs, std::move(event));
        } else if (m_timed.empty()) {
            // With timed events waiting at 100 and 120, an unstamped one skips this branch and is
            // filed at 120, behind them.
            m_now.push_back(std::move(event));
        } else {
            // As soon as possible, but never before a message sent earlier: a note off from task
            // code must not overtake the note on it ends.
            m_timed.emplace_hint(m_timed.end(), m_timed.rbegin()->first, std::move(event));
        }
    }
    // The next swap hands this vector to the producers, so it must be empty or its events would be
    // queued again.
    m_taking.clear();
}

void SynthEngine::Apply(const Event& event)
{
    fluid_synth_t* synth = m_native->synth;
    if (event.kind == Event::Kind::Reset) {
        for (int channel = 0; channel < kChannels; ++channel) {
            // The pedal comes up too, since a held pedal would keep the released notes sounding.
            fluid_synth_cc(synth, channel, kSustainPedal, 0);
            fluid_synth_all_notes_off(synth, channel);
        }
        return;
    }
    std::span<const uint8_t> b = event.Bytes();
    uint8_t status = b[0];
    if (status == 0xF0) {
        // FluidSynth wants the content without its framing: F0 7D 01 F7 passes two bytes. The
        // closing F7 may be absent, and a lone F0 passes none.
        size_t length = b.size() - 1;
        if (length > 0 && b.back() == 0xF7)
            --length;
        fluid_synth_sysex(
            synth, reinterpret_cast<const char*>(b.data() + 1), static_cast<int>(length), nullptr, nullptr, nullptr, 0);
        return;
    }
    if (status == 0xFF) {
        fluid_synth_system_reset(synth);
        return;
    }
    // A message shorter than its status calls for is dropped. The size checks below serve statuses
    // with fewer than two data bytes.
    if (b.size() < 1 + MidiDataBytes(status))
        return;
    int channel = status & 0x0F;
    int d1 = b.size() > 1 ? b[1] & 0x7F : 0;
    int d2 = b.size() > 2 ? b[2] & 0x7F : 0;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, d1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, d1, d2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, d1, d2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, d1, d2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, d1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, d1);
        break;
    case 0xE0:
        // The low seven bits come first: E0 00 40 gives 0x40 << 7 = 8192, the centre of the 14-bit
        // range.
        fluid_synth_pitch_bend(synth, channel, d1 | (d2 << 7));
        break;
    default:
        break;
    }
}

// Writes interleaved samples, left from index 0 and right from index 1, both in steps of two. Each
// call moves the synth's time on by one block.
void SynthEngine::RenderBlock()
{
    float* block = m_block.data();
    fluid_synth_write_float(m_native->synth, static_cast<int>(kBlockFrames), block, 0, 2, block, 1, 2);
}

// Adds to `stereo` and does not clear it. A partly used block carries over between calls: 100
// frames take one block and 36 frames of a second, and the next call begins with the remaining 28.
void SynthEngine::Mix(float* stereo, size_t frames, double sampleRate, double firstFrameMs)
{
    TakeQueued();
    const double msPerFrame = 1000.0 / sampleRate;
    const float left = m_left.load(std::memory_order_relaxed) * CardSynthGain(false);
    const float right = m_right.load(std::memory_order_relaxed) * CardSynthGain(true);
    size_t done = 0;
    while (done < frames) {
        // At 48000 Hz half a block is about 0.67 ms, so a block starting at 1000 ms takes events
        // before 1000.67, and one at 1000.8 waits for the next. Overdue events pass the same test
        // and are applied at once.
        if (m_blockUsed == kBlockFrames) {
            // Events go in at the block boundary nearest their time.
            double limitMs = firstFrameMs + (static_cast<double>(done) + kBlockFrames / 2.0) * msPerFrame;
            for (; !m_now.empty(); m_now.pop_front())
                Apply(m_now.front());
            while (!m_timed.empty() && m_timed.begin()->first < limitMs) {
                Apply(m_timed.begin()->second);
                m_timed.erase(m_timed.begin());
            }
            RenderBlock();
            m_blockUsed = 0;
        }
        // Never zero, because a used-up block was just refilled; the loop therefore always
        // advances.
        size_t count = std::min(frames - done, kBlockFrames - m_blockUsed);
        for (size_t i = 0; i < count; ++i) {
            stereo[2 * (done + i)] += left * m_block[2 * (m_blockUsed + i)];
            stereo[2 * (done + i) + 1] += right * m_block[2 * (m_blockUsed + i) + 1];
        }
        done += count;
        m_blockUsed += count;
    }
}

} // namespace platform::mm
