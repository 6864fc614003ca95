#pragma once
// The software synthesizer: FluidSynth with a General MIDI SoundFont. Messages are queued by the
// CPU's holder with the desktop time they are to be heard at and rendered by whoever pulls sound
// from it (the audio thread, or a test rendering into memory), each within half of FluidSynth's
// 64-frame block of its time.

#include "mm/AudioSource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::mm {

class SynthEngine final : public AudioSource {
public:
    // `configured` when set, else the first General MIDI SoundFont of the usual folders.
    [[nodiscard]] static std::optional<std::filesystem::path> FindSoundFont(const std::filesystem::path& configured);
    // Null, with the reason in `error`, when FluidSynth or the SoundFont fails.
    [[nodiscard]] static std::unique_ptr<SynthEngine> Create(
        const std::filesystem::path& soundFont, double sampleRate, std::string& error);
    ~SynthEngine() override;
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // The CPU's holder: one complete message (a channel or system message, or F0 .. F7) to be
    // heard at `playMs` on the desktop clock, or as soon as possible.
    void Queue(std::span<const uint8_t> message, std::optional<double> playMs);
    // Drops what is queued and ends every note on every channel.
    void Reset();
    // Low word left, high word right, 0xFFFF full.
    void SetVolume(uint32_t volume);

    void Mix(float* stereo, size_t frames, double sampleRate, double firstFrameMs) override;

private:
    struct Native;
    // A short message lives inline, so sending one at interrupt time allocates nothing.
    struct Event {
        enum class Kind { Message, Reset };
        Kind kind = Kind::Message;
        std::optional<double> playMs;
        std::array<uint8_t, 3> shortBytes {};
        size_t shortLength = 0;
        std::vector<uint8_t> longBytes;

        std::span<const uint8_t> Bytes() const
        {
            return shortLength ? std::span<const uint8_t>(shortBytes.data(), shortLength) : std::span(longBytes);
        }
    };

    explicit SynthEngine(std::unique_ptr<Native> native);
    void TakeQueued();
    void Apply(const Event& event);
    void RenderBlock();

    std::unique_ptr<Native> m_native;
    std::mutex m_queueMutex;
    std::vector<Event> m_queued; // producer side, under the mutex
    std::vector<Event> m_taking; // render side: what was taken from the queue
    std::deque<Event> m_now; // render side: as soon as possible, in order
    std::multimap<double, Event> m_timed; // render side: by play time, equal times in order
    std::vector<float> m_block; // the block being handed out
    size_t m_blockUsed;
    std::atomic<float> m_left { 1.0f };
    std::atomic<float> m_right { 1.0f };
};

} // namespace platform::mm
