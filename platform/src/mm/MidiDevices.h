#pragma once
// The MIDI devices of the desktop and the handles programs hold on them: the logic behind the
// midiOut and midiIn calls. Touched only by the CPU's holder.

#include "mm/ClientCallback.h"
#include "mm/DeviceVolume.h"
#include "mm/MidiInPort.h"
#include "mm/MidiOutPort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::mm {

class MidiDevices {
public:
    MidiDevices() = default;
    ~MidiDevices();
    MidiDevices(const MidiDevices&) = delete;
    MidiDevices& operator=(const MidiDevices&) = delete;

    // Replaces the devices; every open handle is closed first. A null mapper: none is installed.
    void Install(std::vector<std::unique_ptr<MidiOutPort>> outs, std::unique_ptr<MidiOutPort> mapper,
        std::vector<std::unique_ptr<MidiInPort>> ins);
    [[nodiscard]] bool Installed() const { return m_installed; }
    // Closes every handle and forgets the devices.
    void Clear();
    // Closes the handles `task` opened without telling it (the task was ended), its notes off.
    void ReleaseTask(HTASK task);

    [[nodiscard]] UINT OutCount() const { return static_cast<UINT>(m_outs.size()); }
    [[nodiscard]] MMRESULT OutCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size) const;
    [[nodiscard]] MMRESULT OutOpen(LPHMIDIOUT handle, UINT deviceId, const ClientCallback& callback);
    [[nodiscard]] MMRESULT OutClose(HMIDIOUT handle);
    [[nodiscard]] MMRESULT OutShort(HMIDIOUT handle, DWORD message);
    [[nodiscard]] MMRESULT OutPrepare(HMIDIOUT handle, LPMIDIHDR header, UINT size, bool prepare);
    [[nodiscard]] MMRESULT OutLong(HMIDIOUT handle, LPMIDIHDR header, UINT size);
    [[nodiscard]] MMRESULT OutReset(HMIDIOUT handle);
    [[nodiscard]] MMRESULT OutGetVolume(UINT deviceId, LPDWORD volume) const;
    [[nodiscard]] MMRESULT OutSetVolume(UINT deviceId, DWORD volume);

    [[nodiscard]] UINT InCount() const { return static_cast<UINT>(m_ins.size()); }
    [[nodiscard]] MMRESULT InCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size) const;
    [[nodiscard]] MMRESULT InOpen(LPHMIDIIN handle, UINT deviceId, const ClientCallback& callback);
    [[nodiscard]] MMRESULT InClose(HMIDIIN handle);
    [[nodiscard]] MMRESULT InStart(HMIDIIN handle);
    [[nodiscard]] MMRESULT InStop(HMIDIIN handle);

    // At interrupt time: what input device `deviceId` received reaches the handle that has it
    // started (MIM_DATA with a short message, MIM_ERROR or MIM_LONGERROR).
    void Deliver(UINT deviceId, UINT message, DWORD data);

private:
    struct OutDevice {
        OutDevice(std::unique_ptr<MidiOutPort> p, std::string volumePath);
        std::unique_ptr<MidiOutPort> port;
        DeviceVolume volume;
    };
    struct OpenOut {
        OutDevice* device;
        ClientCallback callback;
        HTASK owner;
    };
    struct OpenIn {
        UINT deviceId;
        ClientCallback callback;
        HTASK owner;
        bool started = false;
        uint64_t startMs = 0;
    };

    [[nodiscard]] OutDevice* FindOut(UINT deviceId) const;
    [[nodiscard]] OpenOut* FindOpen(HMIDIOUT handle);
    // The open handle a header is given with, when both are sound.
    [[nodiscard]] MMRESULT CheckHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size, OpenOut*& open);
    [[nodiscard]] OpenIn* FindOpen(HMIDIIN handle);
    void StopInput(OpenIn& open);
    // Closes a handle without telling its holder.
    void Drop(HMIDIIN handle, OpenIn& open);
    void Drop(HMIDIOUT handle, const OpenOut& open);

    bool m_installed = false;
    std::vector<std::unique_ptr<OutDevice>> m_outs;
    std::unique_ptr<OutDevice> m_mapper;
    std::vector<std::unique_ptr<MidiInPort>> m_ins;
    std::map<HMIDIOUT, OpenOut> m_openOuts;
    std::map<HMIDIIN, OpenIn> m_openIns;
};

// The desktop clock's time that a call made now belongs to: inside an interrupt callback its due
// time, else the present.
[[nodiscard]] uint64_t StampNowMs();

} // namespace platform::mm
