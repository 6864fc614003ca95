/*
 * Mixes the registered sources into one SDL stream and tells them when their frames will be heard.
 * SDL's audio thread enters through Callback, and Fill works out the time of the first frame, lets
 * each source add its samples, then limits the sum. Frame times are counted from an anchor, which
 * keeps them even although callbacks arrive unevenly.
 */
#include "mm/AudioOutput.h"

#include "kernel/RealTime.h"
#include "mm/DesktopEpoch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::mm {

namespace {

    constexpr int kRate = 44100;
    constexpr Uint16 kFrames = 256;
    // The stream may drift from the steady clock or skip after an underrun; past this the frame
    // times are set anew.
    constexpr double kResyncMs = 15.0;

    double MsSince(std::chrono::steady_clock::time_point epoch)
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch).count();
    }

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& error)
{
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    if (!output->m_sdl.Init(error))
        return nullptr;
    output->m_epoch = DesktopEpoch();
    SDL_AudioSpec want {};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kFrames;
    want.callback = &AudioOutput::Callback;
    want.userdata = output.get();
    SDL_AudioSpec have {};
    // Only the rate may differ from the request; SDL converts the sample format and channels
    // itself.
    output->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->m_device == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    output->m_sampleRate = have.freq;
    // One device buffer: 256 frames at 44100 Hz last about 5.8 ms.
    output->m_deviceDelayMs = 1000.0 * have.samples / have.freq;
    // The device opens paused. It starts only now because the callback reads the rate and delay
    // set above.
    SDL_PauseAudioDevice(output->m_device, 0);
    return output;
}

AudioOutput::~AudioOutput()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
}

void AudioOutput::Add(AudioSource& source)
{
    std::lock_guard lock(m_mutex);
    m_sources.push_back(&source);
}

void AudioOutput::Remove(AudioSource& source)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_sources, &source);
}

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes)
{
    RealTime::RequestOnceForCallingThread(RealTimeRole::Audio);
    auto* output = static_cast<AudioOutput*>(self);
    size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    std::memset(stream, 0, static_cast<size_t>(bytes));
    output->Fill(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::Fill(float* stereo, size_t frames)
{
    // What is filled now is heard once the device has played what it holds.
    double heardMs = MsSince(m_epoch) + m_deviceDelayMs;
    // With the anchor at 100 ms and 441 frames put out since, at 44100 Hz, this buffer starts at
    // 110 ms.
    double firstFrameMs = m_anchorMs + static_cast<double>(m_framesOut - m_anchorFrame) * 1000.0 / m_sampleRate;
    if (!m_anchored || std::abs(firstFrameMs - heardMs) > kResyncMs) {
        m_anchored = true;
        m_anchorMs = heardMs;
        m_anchorFrame = m_framesOut;
        firstFrameMs = heardMs;
    }
    {
        // Held through the whole mix, which is what makes Remove wait until its source is no
        // longer in use.
        std::lock_guard lock(m_mutex);
        for (AudioSource* source : m_sources)
            source->Mix(stereo, frames, m_sampleRate, firstFrameMs);
    }
    // Sources add to each other, so the sum can pass full scale.
    for (size_t i = 0; i < 2 * frames; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
    m_framesOut += frames;
}

} // namespace platform::mm
