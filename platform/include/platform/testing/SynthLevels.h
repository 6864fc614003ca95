#pragma once
// What the software synthesizer's level is measured by: two General MIDI songs made in code, a
// typical arrangement (drums, bass, piano, strings and a lead at everyday velocities) and a dense
// one (all sixteen channels playing at once, every note at full velocity), and how loud one is,
// rendered directly or heard as programs play it.

#include "platform/testing/MidiFileBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

class OfflineSynth;
class TestDesktop;

[[nodiscard]] std::vector<TimedMessage> TypicalGmSong();
[[nodiscard]] std::vector<TimedMessage> DenseGmSong();

// What the mixer's Default (a line and the master at level 80 each) makes of a source.
inline constexpr double kMixerDefaultScale = (80.0 * 655 / 65535) * (80.0 * 655 / 65535);

// How loud a rendering is over both sides: root mean square and peak, full scale 1.
struct SoundLevel {
    double rms = 0;
    float peak = 0;
};
[[nodiscard]] SoundLevel LevelOf(const std::vector<float>& samples);

// Plays the song through MIDI output device 0 into an offline synthesizer on the running test
// desktop and measures it up to its last message; none, with the reason, when the synthesizer
// cannot load.
[[nodiscard]] std::optional<SoundLevel> RenderedSongLevel(const std::vector<TimedMessage>& song, std::string& error);

// A song heard through programs on the running test desktop. Made before they open their MIDI
// devices: it renders the song directly, then leaves the synthesizer in place for them to play
// into. Without a SoundFont it renders nothing and says why.
class HeardSong {
public:
    explicit HeardSong(std::vector<TimedMessage> messages);
    ~HeardSong();
    HeardSong(const HeardSong&) = delete;
    HeardSong& operator=(const HeardSong&) = delete;

    // Up to its last message.
    uint32_t LengthMs() const { return m_messages.empty() ? 0 : m_messages.back().ms; }
    std::string MidiFile() const { return MidiFileOf(m_messages, LengthMs()); }
    const std::optional<SoundLevel>& Rendered() const { return m_rendered; }
    const std::string& Error() const { return m_error; }

    // `play` starts the song; the desktop then runs it and a second more, the synthesizer rendering
    // as it goes. Measured over the song's length from the first sound.
    [[nodiscard]] SoundLevel Heard(TestDesktop& desktop, const std::function<void()>& play);

private:
    std::vector<TimedMessage> m_messages;
    std::string m_error;
    std::optional<SoundLevel> m_rendered;
    std::unique_ptr<OfflineSynth> m_synth;
};

} // namespace platform::testing
