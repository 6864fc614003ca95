#pragma once
// What the drive's audio output sends to the machine's wave output while a range plays, heard
// through the card's CD input: each track with a WAV file is written as one buffer when the play
// reaches it, so the sound follows the drive's position; silent tracks write nothing, and so does a
// track whose file is missing or cannot be played.

#include "cdrom/DiscDescription.h"
#include "cdrom/WavSound.h"
#include "kernel/Timeline.h"

#include <deque>
#include <map>
#include <memory>

namespace platform::cdrom {

class DiscAudio {
public:
    DiscAudio() = default;
    ~DiscAudio();
    DiscAudio(const DiscAudio&) = delete;
    DiscAudio& operator=(const DiscAudio&) = delete;

    // Reads the files of the range's tracks, before its clock starts, so that no segment reads one at
    // interrupt time. One that is missing or cannot be played leaves its track silent.
    void ReadSounds(const DiscDescription& disc, int32_t startSector, int32_t endSector);
    // Starts the range at `nowMs` on the desktop clock, its sounds read.
    void Play(const DiscDescription& disc, int32_t startSector, int32_t endSector, uint64_t nowMs);
    void Stop();
    // A new disc: the sounds read for the old one are dropped.
    void Forget();
    // The desktop it played on has gone, with its wave handles and clock: drop everything unsaid.
    void Abandon();

private:
    struct Buffer {
        WAVEHDR header {};
        std::vector<uint8_t> bytes;
    };

    [[nodiscard]] std::shared_ptr<const WavSound> Sound(const DiscTrack& track);
    void StartSegment(int32_t sector);
    void Write(const WavSound& sound, size_t firstFrame, size_t endFrame);
    void Close();

    std::map<std::filesystem::path, std::shared_ptr<const WavSound>> m_sounds;
    const DiscDescription* m_disc = nullptr;
    int32_t m_startSector = 0;
    int32_t m_endSector = 0;
    uint64_t m_startMs = 0;
    std::optional<Timeline::EventId> m_nextSegment;
    HWAVEOUT m_wave;
    PCMWAVEFORMAT m_waveFormat {};
    std::deque<Buffer> m_buffers;
};

} // namespace platform::cdrom
