/*
 * Plays wave data by passing each handle's samples through an SDL stream that converts them to the
 * output's rate and to float stereo. Play puts bytes in on the caller's side, and the audio thread
 * takes converted frames out in Mix, scales them and adds them to the shared buffer. A WaveStream
 * registers itself with the AudioOutput for as long as it lives, so that output must outlive it.
 */
#include "mm/AudioWaveOut.h"

#include "mm/AudioOutput.h"
#include "mm/CardGain.h"
#include "mm/DeviceCaps.h"
#include "mm/MmSystem.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::mm {

// One open handle's samples on their way to the audio output. The SDL stream owner.
class WaveStream final : public AudioSource {
public:
    WaveStream(AudioOutput& output, const PcmFormat& format, CardLine line)
        : m_output(output)
        , m_line(line)
    {
        SDL_AudioFormat from = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        m_stream = SDL_NewAudioStream(from, static_cast<Uint8>(format.channels), static_cast<int>(format.samplesPerSec),
            AUDIO_F32SYS, 2, static_cast<int>(output.SampleRate()));
        // Registered last, because Mix can run on the audio thread at once. Mix does not test
        // m_stream, so a stream that could not be made is never added.
        if (m_stream)
            m_output.Add(*this);
    }
    ~WaveStream() override
    {
        if (!m_stream)
            return;
        // Removal comes before the free, since it waits for a running Mix. The stream's own lock
        // must not be held here: Mix takes it while the output's lock is held, and the two would
        // deadlock.
        m_output.Remove(*this);
        SDL_FreeAudioStream(m_stream);
    }
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    void Put(std::span<const uint8_t> bytes)
    {
        std::lock_guard lock(m_mutex);
        if (m_stream)
            SDL_AudioStreamPut(m_stream, bytes.data(), static_cast<int>(bytes.size()));
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        if (m_stream)
            SDL_AudioStreamClear(m_stream);
    }
    void SetVolume(DWORD volume)
    {
        // The low word is left and the high word right: 0xFFFF gives 1.0 and 0x8000 about 0.5.
        m_left.store(static_cast<float>(LOWORD(volume)) / 65535.0f);
        m_right.store(static_cast<float>(HIWORD(volume)) / 65535.0f);
    }

    void Mix(float* stereo, size_t frames, double, double) override
    {
        m_buffer.resize(2 * frames);
        int got = 0;
        {
            // Held just for the fetch, so Put and Clear do not wait while the samples are scaled
            // and added.
            std::lock_guard lock(m_mutex);
            got = SDL_AudioStreamGet(m_stream, m_buffer.data(), static_cast<int>(m_buffer.size() * sizeof(float)));
        }
        // An error returns a negative count and is treated as no samples. When fewer arrive than
        // asked for, the rest of the buffer is left as the other sources made it.
        size_t samples = got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0;
        float left = m_left.load() * CardLineGain(m_line, false);
        float right = m_right.load() * CardLineGain(m_line, true);
        for (size_t i = 0; i + 1 < samples; i += 2) {
            stereo[i] += left * m_buffer[i];
            stereo[i + 1] += right * m_buffer[i + 1];
        }
    }

private:
    AudioOutput& m_output;
    const CardLine m_line;
    SDL_AudioStream* m_stream = nullptr;
    // Guards the contents of m_stream, which the audio thread drains while others put or clear.
    std::mutex m_mutex;
    std::vector<float> m_buffer; // audio thread only
    // Atomic so that a volume change needs no lock; it applies from the next Mix.
    std::atomic<float> m_left { 1.0f };
    std::atomic<float> m_right { 1.0f };
};

AudioWaveOut::AudioWaveOut(MmSystem& system)
    : m_system(system)
{
    m_caps.wMid = 1;
    m_caps.wPid = 3;
    m_caps.vDriverVersion = 0x0100;
    SetDeviceName(m_caps.szPname, "Wave Output", kPaddedNameLength);
    m_caps.dwFormats = 0x0FFF;
    m_caps.wChannels = 2;
    m_caps.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
}

AudioWaveOut::~AudioWaveOut() = default;

MMRESULT AudioWaveOut::Open(HWAVEOUT handle, const PcmFormat& format, CardLine line)
{
    // Without an audio output the open still succeeds, but the handle gets no stream, and the
    // later calls on it do nothing.
    if (AudioOutput* output = m_system.Audio())
        m_streams.emplace(handle, std::make_unique<WaveStream>(*output, format, line));
    return MMSYSERR_NOERROR;
}

void AudioWaveOut::Close(HWAVEOUT handle)
{
    m_streams.erase(handle);
}

// The last argument is unused: samples follow directly on those already in the stream.
void AudioWaveOut::Play(HWAVEOUT handle, std::span<const uint8_t> bytes, uint64_t)
{
    if (auto it = m_streams.find(handle); it != m_streams.end())
        it->second->Put(bytes);
}

// Drops samples not yet mixed; the stream stays registered and keeps its volume.
void AudioWaveOut::Reset(HWAVEOUT handle)
{
    if (auto it = m_streams.find(handle); it != m_streams.end())
        it->second->Clear();
}

void AudioWaveOut::SetVolume(HWAVEOUT handle, DWORD volume)
{
    if (auto it = m_streams.find(handle); it != m_streams.end())
        it->second->SetVolume(volume);
}

} // namespace platform::mm
