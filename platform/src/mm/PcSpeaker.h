#pragma once
// The PC speaker as the ports program it: timer channel 2 sets its frequency, bits 0 and 1 of the
// system control port gate it; while gated on it sounds a square wave.

#include "mm/AudioSource.h"

#include <atomic>
#include <cstdint>

namespace platform::testing {
class SoundCapture;
}

namespace platform::mm {

class PcSpeaker final : public AudioSource {
public:
    static constexpr unsigned kCounter2Port = 0x42;
    static constexpr unsigned kControlPort = 0x43;
    static constexpr unsigned kSystemPort = 0x61;
    static constexpr double kTimerHz = 1193182.0;

    // The CPU's holder only.
    [[nodiscard]] int In(unsigned port);
    void Out(unsigned port, int value);
    // Back to the state at power-on, with `port61` in the system control port.
    void Reset(uint8_t port61 = 0);
    void SetRecorder(testing::SoundCapture* capture) { m_recorder = capture; }

    [[nodiscard]] bool On() const { return m_on.load(std::memory_order_relaxed); }
    [[nodiscard]] double Hz() const { return m_hz.load(std::memory_order_relaxed); }

    void Mix(float* stereo, size_t frames, double sampleRate, double firstFrameMs) override;

private:
    void Record(unsigned port, int value, bool write);
    void Update();

    testing::SoundCapture* m_recorder = nullptr;
    uint8_t m_port61 = 0;
    uint8_t m_accessMode = 3; // which bytes of the count the next writes set
    bool m_highNext = false;
    uint16_t m_divisor = 0; // 0 counts as 65536
    std::atomic<bool> m_on { false };
    std::atomic<double> m_hz { 0.0 };
    double m_phase = 0.0; // audio thread only
};

} // namespace platform::mm
