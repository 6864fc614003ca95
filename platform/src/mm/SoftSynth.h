#pragma once
// The synthesizer behind the MIDI Mapper and the first MIDI output device: loads on first open and
// plays through the audio output, each message at its stamp plus the output latency. Offline, a
// test owns the rendering instead. Without a SoundFont or audio it stays silent and says so once.

#include "mm/SynthEngine.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace platform::mm {

class MmSystem;

class SoftSynth {
public:
    // Plays through the system's audio output, with the latency of its settings.
    explicit SoftSynth(MmSystem& system);
    // Plays into `engine`, which its owner renders; messages at stamp + `latencyMs`.
    SoftSynth(SynthEngine& engine, uint32_t latencyMs);
    ~SoftSynth();
    SoftSynth(const SoftSynth&) = delete;
    SoftSynth& operator=(const SoftSynth&) = delete;

    // Task code: makes the engine ready when it can be.
    void Open();
    void Send(std::span<const uint8_t> message, std::optional<uint64_t> stampMs);
    void Reset();
    void SetVolume(DWORD volume);

private:
    MmSystem* m_system = nullptr;
    std::unique_ptr<SynthEngine> m_owned;
    SynthEngine* m_engine = nullptr;
    uint32_t m_latencyMs = 0;
    DWORD m_volume = 0xFFFFFFFF;
    bool m_tried = false;
};

} // namespace platform::mm
