/*
 * Records from SDL capture devices, with one CaptureStream for each open handle. SDL's capture
 * thread appends to the stream's queue through Callback and Heard, while Read takes bytes from the
 * front, so the two sides meet only under the stream's lock. Start and Stop pause or resume the
 * device, Reset empties the queue, and Close destroys the stream. Calls for a handle without a
 * stream do nothing, and its latency is 0.
 */
#include "mm/AudioWaveIn.h"

#include "kernel/RealTime.h"
#include "mm/DeviceCaps.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <mutex>

namespace platform::mm {

namespace {

    // How much the queue holds before the oldest bytes go: reads come every buffer, far sooner.
    constexpr DWORD kQueueSeconds = 2;
    constexpr Uint16 kCaptureFrames = 1024;
    // SDL hands over what it heard a period at a time, one period late at worst.
    constexpr uint64_t kLatencyPeriods = 2;

} // namespace

// One open handle's capture device. SDL converts to the handle's format; the queue is shared with
// SDL's capture thread under its own short lock.
class CaptureStream {
public:
    CaptureStream(const std::string& deviceName, const PcmFormat& format)
        : m_block(static_cast<size_t>(format.channels) * format.bitsPerSample / 8)
        , m_limit(static_cast<size_t>(format.avgBytesPerSec) * kQueueSeconds)
        , m_silence(format.bitsPerSample == 8 ? 0x80 : 0)
    {
        SDL_AudioSpec want {};
        want.freq = static_cast<int>(format.samplesPerSec);
        want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.channels);
        want.samples = kCaptureFrames;
        want.callback = &CaptureStream::Callback;
        want.userdata = this;
        SDL_AudioSpec have {};
        // An empty name opens the system's default device. The last 0 allows no change of format,
        // so the queue holds exactly the layout the handle asked for. The device opens paused and
        // hears nothing until Run.
        m_device = SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 1, &want, &have, 0);
        // With 1024 samples at 44100 Hz this is 2 * 1024 * 1,000,000 / 44100, or 46439 us.
        if (m_device && have.freq > 0)
            m_latencyUs = kLatencyPeriods * uint64_t { have.samples } * 1'000'000 / static_cast<uint64_t>(have.freq);
    }
    ~CaptureStream()
    {
        // Returns once the capture thread has left the callback for good.
        if (m_device)
            SDL_CloseAudioDevice(m_device);
    }
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    [[nodiscard]] bool Opened() const { return m_device != 0; }
    [[nodiscard]] uint64_t LatencyUs() const { return m_latencyUs; }
    // Pausing keeps what is queued, so it can still be read after a stop; only Clear drops it.
    void Run(bool on) { SDL_PauseAudioDevice(m_device, on ? 0 : 1); }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }
    // Fills the whole span without waiting. Asked for 4096 bytes with 3000 queued, it copies 3000,
    // removes them from the queue and writes 1096 bytes of silence.
    void Read(std::span<uint8_t> bytes)
    {
        std::lock_guard lock(m_mutex);
        const size_t taken = std::min(bytes.size(), m_queue.size());
        const auto end = m_queue.begin() + static_cast<std::ptrdiff_t>(taken);
        std::copy(m_queue.begin(), end, bytes.begin());
        m_queue.erase(m_queue.begin(), end);
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.end(), m_silence);
    }

private:
    static void Callback(void* self, Uint8* stream, int length)
    {
        RealTime::RequestOnceForCallingThread(RealTimeRole::Audio);
        static_cast<CaptureStream*>(self)->Heard({ stream, static_cast<size_t>(std::max(length, 0)) });
    }
    // Runs on the capture thread. When nobody reads, the newest sound is kept and the oldest is
    // dropped, so the queue cannot grow past its limit.
    void Heard(std::span<const uint8_t> bytes)
    {
        std::lock_guard lock(m_mutex);
        m_queue.insert(m_queue.end(), bytes.begin(), bytes.end());
        if (m_queue.size() > m_limit) {
            // Whole sample frames go, so the channels stay in step.
            size_t excess = m_queue.size() - m_limit;
            // Rounds up to a whole frame: with 4-byte frames an excess of 10 becomes 12, while 12
            // stays 12 thanks to the outer remainder.
            excess += (m_block - excess % m_block) % m_block;
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(excess));
        }
    }

    SDL_AudioDeviceID m_device = 0;
    uint64_t m_latencyUs = 0;
    // Bytes in one sample frame, such as 2 * 16 / 8 = 4 for 16-bit stereo.
    size_t m_block;
    size_t m_limit;
    // 8-bit samples are unsigned with their middle at 0x80, so zero bytes would be a full negative
    // swing rather than silence.
    uint8_t m_silence;
    // Guards m_queue; the other members are set in the constructor and do not change afterwards.
    std::mutex m_mutex;
    std::deque<uint8_t> m_queue;
};

std::vector<std::unique_ptr<WaveInPort>> AudioWaveIn::MachinePorts()
{
    std::vector<std::unique_ptr<WaveInPort>> ports;
    SdlAudio sdl;
    std::string error;
    if (!sdl.Init(error))
        return ports;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        // A device whose name SDL cannot give becomes an empty name, which is shown as "Wave
        // Input" and opens the default device.
        ports.push_back(std::make_unique<AudioWaveIn>(name ? name : ""));
    }
    return ports;
}

AudioWaveIn::AudioWaveIn(std::string deviceName)
    : m_deviceName(std::move(deviceName))
{
    std::string error;
    (void)m_sdl.Init(error);
    m_caps.wMid = 1;
    m_caps.wPid = 4;
    m_caps.vDriverVersion = 0x0100;
    SetDeviceName(m_caps.szPname, m_deviceName.empty() ? "Wave Input" : m_deviceName);
    m_caps.dwFormats = 0x0FFF;
    m_caps.wChannels = 2;
}

AudioWaveIn::~AudioWaveIn() = default;

// The pointer belongs to m_streams and is valid until Close erases the handle.
CaptureStream* AudioWaveIn::Find(HWAVEIN handle) const
{
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : it->second.get();
}

MMRESULT AudioWaveIn::Open(HWAVEIN handle, const PcmFormat& format)
{
    auto stream = std::make_unique<CaptureStream>(m_deviceName, format);
    // A stream is stored only once its device is open, so the calls that use Find never reach one
    // without a device.
    if (!stream->Opened())
        return MMSYSERR_ALLOCATED;
    m_streams.emplace(handle, std::move(stream));
    return MMSYSERR_NOERROR;
}

void AudioWaveIn::Close(HWAVEIN handle)
{
    m_streams.erase(handle);
}

void AudioWaveIn::Start(HWAVEIN handle)
{
    if (CaptureStream* stream = Find(handle))
        stream->Run(true);
}

uint64_t AudioWaveIn::LatencyUs(HWAVEIN handle) const
{
    const CaptureStream* stream = Find(handle);
    return stream ? stream->LatencyUs() : 0;
}

void AudioWaveIn::Stop(HWAVEIN handle)
{
    if (CaptureStream* stream = Find(handle))
        stream->Run(false);
}

void AudioWaveIn::Reset(HWAVEIN handle)
{
    if (CaptureStream* stream = Find(handle))
        stream->Clear();
}

void AudioWaveIn::Read(HWAVEIN handle, std::span<uint8_t> bytes)
{
    if (CaptureStream* stream = Find(handle))
        stream->Read(bytes);
}

} // namespace platform::mm
