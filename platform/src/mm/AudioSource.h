#pragma once
// Something the audio output mixes: called on the audio thread, so it reads its state through
// atomics or its own short lock and never blocks on the CPU.

#include <cstddef>

namespace platform::mm {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds `frames` interleaved stereo frames to `stereo`. `firstFrameMs` is the desktop clock's
    // time at which the first frame will be heard.
    virtual void Mix(float* stereo, size_t frames, double sampleRate, double firstFrameMs) = 0;
};

} // namespace platform::mm
