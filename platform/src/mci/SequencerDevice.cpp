/*
 * Plays a song by chaining clock interrupts: Play opens the MIDI output and schedules the first,
 * then PlayDue sends what has come due and schedules the next until the song's length is reached.
 * The position during a play is not counted up but derived from the start clock and start position
 * saved by Play. Ending, stopping and superseding a play go through Halt, which cancels the
 * pending interrupt, silences notes, closes the output and posts the notification.
 */
#include "mci/SequencerDevice.h"

#include "kernel/Desktop.h"
#include "platform/Messages.h"

#include <algorithm>

namespace platform::mci {

namespace {

// Inside an interrupt this is the time it was due, so positions taken there match the schedule.
uint64_t NowMs()
{
    return InInterrupt() ? InterruptDueMs() : Desktop::Running().Clock().NowMs();
}

} // namespace

SequencerDevice::SequencerDevice(MCIDEVICEID id, MidiFileSong song)
    : m_id(id)
    , m_song(std::move(song))
{
}

MCIERROR SequencerDevice::Play(std::optional<HWND> notifyWindow)
{
    if (m_playing) {
        // Read before Halt, because PositionMs stops following the clock once m_playing is false.
        m_positionMs = PositionMs();
        Halt(MCI_NOTIFY_SUPERSEDED);
    }
    if (midiOutOpen(&m_out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return MCIERR_HARDWARE;
    if (m_positionMs >= m_song.lengthMs)
        m_positionMs = 0;
    m_notifyWindow = notifyWindow;
    m_playing = true;
    m_startClockMs = NowMs();
    m_startPositionMs = m_positionMs;
    // The first message at or after the position: with times 0, 500, 500, 900 and position 500,
    // m_next is 1. The search needs messages sorted by time.
    m_next = static_cast<size_t>(std::lower_bound(m_song.messages.begin(), m_song.messages.end(), m_positionMs,
                                     [](const TimedMessage& m, uint32_t ms) { return m.ms < ms; })
        - m_song.messages.begin());
    uint32_t firstMs = m_next < m_song.messages.size() ? m_song.messages[m_next].ms : m_song.lengthMs;
    // With clock 10000, position 500 and a first message at 900, the interrupt is due at 10400.
    m_event = Desktop::Running().ScheduleInterrupt(m_startClockMs + (firstMs - m_startPositionMs), [this] { PlayDue(); });
    return 0;
}

void SequencerDevice::PlayDue()
{
    m_event = 0;
    m_positionMs = static_cast<uint32_t>(m_startPositionMs + (InterruptDueMs() - m_startClockMs));
    while (m_next < m_song.messages.size() && m_song.messages[m_next].ms <= m_positionMs) {
        DWORD message = m_song.messages[m_next++].message;
        midiOutShortMsg(m_out, message);
        Track(message);
    }
    // After the last message the play still waits for the song's length, so trailing silence
    // counts.
    if (m_next == m_song.messages.size() && m_positionMs >= m_song.lengthMs) {
        m_positionMs = m_song.lengthMs;
        Halt(MCI_NOTIFY_SUCCESSFUL);
        return;
    }
    uint32_t nextMs = m_next < m_song.messages.size() ? m_song.messages[m_next].ms : m_song.lengthMs;
    m_event = Desktop::Running().ScheduleInterrupt(m_startClockMs + (nextMs - m_startPositionMs), [this] { PlayDue(); });
}

void SequencerDevice::Stop()
{
    if (m_playing) {
        m_positionMs = PositionMs();
        Halt(MCI_NOTIFY_ABORTED);
    }
}

uint32_t SequencerDevice::PositionMs() const
{
    if (!m_playing)
        return m_positionMs;
    uint64_t position = m_startPositionMs + (NowMs() - m_startClockMs);
    return static_cast<uint32_t>(std::min<uint64_t>(position, m_song.lengthMs));
}

void SequencerDevice::Halt(WPARAM notification)
{
    if (m_event)
        Desktop::Running().Clock().Cancel(m_event);
    m_event = 0;
    // The index is channel * 128 + note: 188 gives channel 1, note 60, sent as note-off 0x3C81.
    for (size_t i = 0; i < m_sounding.size(); ++i)
        if (m_sounding[i])
            midiOutShortMsg(m_out, static_cast<DWORD>(0x80 | (i / 128)) | static_cast<DWORD>(i % 128) << 8);
    m_sounding.reset();
    midiOutClose(m_out);
    m_out = HMIDIOUT();
    m_playing = false;
    Notify(notification);
}

// A note-on with velocity 0 counts as a note-off.
void SequencerDevice::Track(DWORD message)
{
    uint8_t status = message & 0xFF;
    size_t note = (status & 0x0F) * 128 + ((message >> 8) & 0x7F);
    bool velocity = ((message >> 16) & 0x7F) != 0;
    if ((status & 0xF0) == 0x90)
        m_sounding[note] = velocity;
    else if ((status & 0xF0) == 0x80)
        m_sounding[note] = false;
}

void SequencerDevice::Notify(WPARAM result)
{
    if (!m_notifyWindow)
        return;
    PostMessage(*m_notifyWindow, MM_MCINOTIFY, result, MAKELPARAM(m_id, 0));
    // Cleared so that one play notifies at most once.
    m_notifyWindow.reset();
}

} // namespace platform::mci
