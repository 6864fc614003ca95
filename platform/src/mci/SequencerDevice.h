#pragma once
// One open "sequencer" device: a song read from its MIDI file, played through the MIDI Mapper on the
// desktop's clock at interrupt time, with the notification of a play that asked for one.

#include "mci/MidiFileSong.h"
#include "kernel/Timeline.h"
#include "platform/Mci.h"

#include <bitset>
#include <optional>

namespace platform::mci {

class SequencerDevice {
public:
    SequencerDevice(MCIDEVICEID id, MidiFileSong song);
    SequencerDevice(const SequencerDevice&) = delete;
    SequencerDevice& operator=(const SequencerDevice&) = delete;

    // Plays from the current position to the end; `notifyWindow` (when given) hears how it ends. An
    // earlier play still waiting for its end is superseded.
    [[nodiscard]] MCIERROR Play(std::optional<HWND> notifyWindow);
    // Stops where it is, silences the notes still sounding and lets the Mapper go.
    void Stop();
    [[nodiscard]] uint32_t PositionMs() const;
    [[nodiscard]] uint32_t LengthMs() const { return m_song.lengthMs; }

private:
    void PlayDue();
    void Halt(WPARAM notification);
    void Track(DWORD message);
    void Notify(WPARAM result);

    MCIDEVICEID m_id;
    MidiFileSong m_song;
    HMIDIOUT m_out;
    bool m_playing = false;
    size_t m_next = 0;
    uint32_t m_positionMs = 0;
    uint64_t m_startClockMs = 0;
    uint32_t m_startPositionMs = 0;
    Timeline::EventId m_event = 0;
    std::optional<HWND> m_notifyWindow;
    std::bitset<16 * 128> m_sounding;
};

} // namespace platform::mci
