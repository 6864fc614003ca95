#pragma once
// The wave output devices and the handles programs hold on them: the logic behind the waveOut
// calls. A written buffer is done when it would have finished playing on the desktop clock, which
// on virtual time is simply that time. Touched only by the CPU's holder.

#include "kernel/Timeline.h"
#include "mm/ClientCallback.h"
#include "mm/DeviceVolume.h"
#include "mm/WaveOutPort.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace platform::mm {

class WaveDevices {
public:
    WaveDevices() = default;
    ~WaveDevices();
    WaveDevices(const WaveDevices&) = delete;
    WaveDevices& operator=(const WaveDevices&) = delete;

    void Install(std::vector<std::unique_ptr<WaveOutPort>> ports);
    [[nodiscard]] bool Installed() const { return m_installed; }
    void Clear();
    // Closes the handles `task` opened without telling it (the task was ended).
    void ReleaseTask(HTASK task);

    [[nodiscard]] UINT Count() const { return static_cast<UINT>(m_devices.size()); }
    [[nodiscard]] MMRESULT Caps(UINT deviceId, LPWAVEOUTCAPS caps, UINT size) const;
    // A stream on the card's CD input plays apart from the device's volume, as the drive's audio does.
    [[nodiscard]] MMRESULT Open(LPHWAVEOUT handle, UINT deviceId, const WAVEFORMAT* format,
        const ClientCallback& callback, DWORD flags, CardLine line = CardLine::Wave);
    [[nodiscard]] MMRESULT Close(HWAVEOUT handle);
    [[nodiscard]] MMRESULT Prepare(HWAVEOUT handle, LPWAVEHDR header, UINT size, bool prepare);
    [[nodiscard]] MMRESULT Write(HWAVEOUT handle, LPWAVEHDR header, UINT size);
    [[nodiscard]] MMRESULT Reset(HWAVEOUT handle);
    [[nodiscard]] MMRESULT GetVolume(UINT deviceId, LPDWORD volume) const;
    [[nodiscard]] MMRESULT SetVolume(UINT deviceId, DWORD volume);

    // The format a WAVEFORMAT describes, when the devices can play it.
    [[nodiscard]] static std::optional<PcmFormat> ReadFormat(const WAVEFORMAT* format);
    // The checks of an open on one of `count` devices, output or input: resolves the mapper in
    // `deviceId` and reads `format` into `pcm`.
    [[nodiscard]] static MMRESULT CheckOpen(UINT& deviceId, size_t count, const WAVEFORMAT* format, PcmFormat& pcm);

private:
    struct Device {
        Device(std::unique_ptr<WaveOutPort> p, UINT number);
        std::unique_ptr<WaveOutPort> port;
        DeviceVolume volume;
    };
    struct Queued {
        LPWAVEHDR header;
        Timeline::EventId doneEvent;
    };
    struct OpenWave {
        UINT deviceId;
        CardLine line;
        ClientCallback callback;
        PcmFormat format;
        uint64_t playEndUs = 0; // when what is queued will have played, desktop clock
        std::deque<Queued> queue;
        HTASK owner;
    };

    [[nodiscard]] OpenWave* Find(HWAVEOUT handle);
    void Done(HWAVEOUT handle);
    // Closes a handle without telling its holder; its buffers are not marked done.
    void Drop(HWAVEOUT handle, const OpenWave& open);
    static void MarkDone(LPWAVEHDR header);

    bool m_installed = false;
    std::vector<std::unique_ptr<Device>> m_devices;
    std::map<HWAVEOUT, OpenWave> m_open;
};

} // namespace platform::mm
