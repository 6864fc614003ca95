#pragma once
// The wave input devices and the handles programs hold on them: the logic behind the waveIn calls.
// While started, the front buffer is full when its length in samples has passed on the desktop
// clock; buffers fill back to back. Touched only by the CPU's holder.

#include "kernel/Timeline.h"
#include "mm/ClientCallback.h"
#include "mm/WaveInPort.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace platform::mm {

class WaveInDevices {
public:
    WaveInDevices() = default;
    ~WaveInDevices();
    WaveInDevices(const WaveInDevices&) = delete;
    WaveInDevices& operator=(const WaveInDevices&) = delete;

    void Install(std::vector<std::unique_ptr<WaveInPort>> ports);
    [[nodiscard]] bool Installed() const { return m_installed; }
    void Clear();
    // Closes the handles `task` opened without telling it (the task was ended).
    void ReleaseTask(HTASK task);

    [[nodiscard]] UINT Count() const { return static_cast<UINT>(m_ports.size()); }
    [[nodiscard]] MMRESULT Caps(UINT deviceId, LPWAVEINCAPS caps, UINT size) const;
    [[nodiscard]] MMRESULT Open(
        LPHWAVEIN handle, UINT deviceId, const WAVEFORMAT* format, const ClientCallback& callback, DWORD flags);
    [[nodiscard]] MMRESULT Close(HWAVEIN handle);
    [[nodiscard]] MMRESULT Prepare(HWAVEIN handle, LPWAVEHDR header, UINT size, bool prepare);
    [[nodiscard]] MMRESULT AddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size);
    [[nodiscard]] MMRESULT Start(HWAVEIN handle);
    [[nodiscard]] MMRESULT Stop(HWAVEIN handle);
    [[nodiscard]] MMRESULT Reset(HWAVEIN handle);

private:
    struct OpenWave {
        UINT deviceId;
        ClientCallback callback;
        PcmFormat format;
        std::deque<LPWAVEHDR> queue;
        HTASK owner;
        bool started = false;
        uint64_t fillStartUs = 0; // when the front buffer began to fill, desktop clock
        Timeline::EventId fullEvent {};
        bool eventPending = false;
    };

    [[nodiscard]] OpenWave* Find(HWAVEIN handle);
    // Schedules the front buffer's end when started and a buffer waits.
    void Arm(HWAVEIN handle, OpenWave& open);
    void Disarm(OpenWave& open);
    void Full(HWAVEIN handle);
    // Hands the front buffer back holding `bytes` recorded bytes.
    void Return(HWAVEIN handle, OpenWave& open, DWORD bytes);
    // The bytes the front buffer holds by now, whole sample frames only.
    [[nodiscard]] DWORD RecordedSoFar(const OpenWave& open) const;
    void Drop(HWAVEIN handle, OpenWave& open);

    bool m_installed = false;
    std::vector<std::unique_ptr<WaveInPort>> m_ports;
    std::map<HWAVEIN, OpenWave> m_open;
};

} // namespace platform::mm
