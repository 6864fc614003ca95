/*
 * Plays a disc range as a chain of segments, one per track: each queues its share of the track's
 * samples and schedules the next for the moment the track ends. Sounds are cached by path, and
 * ReadSounds() fills the cache before Play() so that later segments find them in memory. The disc
 * is borrowed and must stay in place until Stop(), Forget() or Abandon(). The wave device opens at
 * the first audible segment and stays open while the format is the same.
 */
#include "cdrom/DiscAudio.h"

#include "kernel/Desktop.h"
#include "mm/MmSystem.h"

#include <cstring>

namespace platform::cdrom {

namespace {

    // Rounds up so that a segment never starts before the clock reaches its sector: one sector
    // lasts 13.33 ms and becomes 14.
    uint64_t SectorsToMs(int32_t sectors)
    {
        return (static_cast<uint64_t>(sectors) * 1000 + kSectorsPerSecond - 1) / kSectorsPerSecond;
    }

    // At 44100 samples a second one sector is 588 frames.
    size_t SectorsToFrames(int32_t sectors, DWORD samplesPerSec)
    {
        return static_cast<size_t>(static_cast<uint64_t>(sectors) * samplesPerSec / kSectorsPerSecond);
    }

} // namespace

DiscAudio::~DiscAudio() { Stop(); }

std::shared_ptr<const WavSound> DiscAudio::Sound(const DiscTrack& track)
{
    auto found = m_sounds.find(track.wav);
    if (found != m_sounds.end())
        return found->second;
    auto sound = ReadWavSound(track.wav);
    // A null result is stored too, so a file that could not be read is not tried again at
    // interrupt time.
    m_sounds.emplace(track.wav, sound);
    return sound;
}

void DiscAudio::ReadSounds(const DiscDescription& disc, int32_t startSector, int32_t endSector)
{
    for (const DiscTrack& track : disc.tracks) {
        // Both ranges exclude their end: a track ending at sector 100 is not read for a play
        // starting there.
        bool inRange = track.startSector < endSector && disc.EndOf(track) > startSector;
        if (inRange && !track.wav.empty())
            (void)Sound(track);
    }
}

void DiscAudio::Play(const DiscDescription& disc, int32_t startSector, int32_t endSector, uint64_t nowMs)
{
    Stop();
    m_disc = &disc;
    m_startSector = startSector;
    m_endSector = endSector;
    m_startMs = nowMs;
    StartSegment(startSector);
}

// Runs at interrupt time for every segment after the first; waveOutWrite only queues bytes.
void DiscAudio::StartSegment(int32_t sector)
{
    // The event that led here has fired, so Stop() must not find its id and cancel it.
    m_nextSegment.reset();
    const DiscTrack& track = m_disc->TrackAt(sector);
    int32_t segmentEnd = std::min(m_disc->EndOf(track), m_endSector);
    if (!track.wav.empty()) {
        if (auto sound = Sound(track)) {
            DWORD rate = sound->format.wf.nSamplesPerSec;
            size_t first = SectorsToFrames(sector - track.startSector, rate);
            // A file shorter than its track leaves the rest silent, and a start beyond its last
            // frame writes nothing.
            size_t end = std::min(SectorsToFrames(segmentEnd - track.startSector, rate), sound->Frames());
            if (first < end)
                Write(*sound, first, end);
        }
    }
    if (segmentEnd >= m_endSector)
        return;
    // Counted from the start of the play, not from the last segment, so rounding does not add up
    // over many tracks.
    uint64_t dueMs = m_startMs + SectorsToMs(segmentEnd - m_startSector);
    m_nextSegment = Desktop::Running().ScheduleInterrupt(dueMs, [this, segmentEnd] { StartSegment(segmentEnd); });
}

void DiscAudio::Write(const WavSound& sound, size_t firstFrame, size_t endFrame)
{
    // An open device takes one format only, so a different one means closing it and opening it
    // again.
    if (m_wave && std::memcmp(&m_waveFormat, &sound.format, sizeof m_waveFormat) != 0)
        Close();
    if (!m_wave) {
        // The drive's audio reaches the output through the card's CD input, not its wave output.
        if (mm::MmSystem::Get().Wave().Open(
                &m_wave, WAVE_MAPPER, &sound.format.wf, mm::ClientCallback(), 0, mm::CardLine::Cd)
            != MMSYSERR_NOERROR) {
            m_wave = HWAVEOUT();
            return; // no wave device: the disc plays unheard
        }
        m_waveFormat = sound.format;
    }
    while (!m_buffers.empty() && (m_buffers.front().header.dwFlags & WHDR_DONE)) {
        (void)waveOutUnprepareHeader(m_wave, &m_buffers.front().header, sizeof(WAVEHDR));
        m_buffers.pop_front();
    }
    size_t align = sound.format.wf.nBlockAlign;
    // Adding at the back and removing at the front of a deque leaves the other elements in place,
    // which the queued headers need while the device holds their addresses.
    Buffer& buffer = m_buffers.emplace_back();
    buffer.bytes.assign(sound.samples.begin() + static_cast<ptrdiff_t>(firstFrame * align),
        sound.samples.begin() + static_cast<ptrdiff_t>(endFrame * align));
    buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.bytes.data());
    buffer.header.dwBufferLength = static_cast<DWORD>(buffer.bytes.size());
    if (waveOutPrepareHeader(m_wave, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR
        || waveOutWrite(m_wave, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        m_buffers.pop_back();
}

void DiscAudio::Stop()
{
    if (m_nextSegment) {
        // The desktop may already be gone, and its clock with it.
        if (Desktop* desktop = Desktop::Current())
            desktop->Clock().Cancel(*m_nextSegment);
        m_nextSegment.reset();
    }
    Close();
    m_disc = nullptr;
}

void DiscAudio::Close()
{
    if (!m_wave)
        return;
    (void)waveOutReset(m_wave);
    // The reset has returned every queued buffer, so the headers can be unprepared and their
    // memory released.
    for (Buffer& buffer : m_buffers)
        (void)waveOutUnprepareHeader(m_wave, &buffer.header, sizeof(WAVEHDR));
    m_buffers.clear();
    (void)waveOutClose(m_wave);
    m_wave = HWAVEOUT();
}

// Makes no wave or clock calls. With the handle and event cleared, the destructor's Stop() finds
// nothing to do.
void DiscAudio::Abandon()
{
    m_nextSegment.reset();
    m_wave = HWAVEOUT();
    m_buffers.clear();
    m_sounds.clear();
    m_disc = nullptr;
}

void DiscAudio::Forget()
{
    Stop();
    m_sounds.clear();
}

} // namespace platform::cdrom
