#pragma once
// What the software synthesizer's level is measured by: two General MIDI songs made in code, a
// typical arrangement (drums, bass, piano, strings and a lead at everyday velocities) and a dense
// one (all sixteen channels playing at once, every note at full velocity), and how loud a
// rendering of one is.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A short MIDI message and when it is sent.
struct TimedMessage {
    uint32_t ms = 0;
    DWORD message = 0;
};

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

} // namespace platform::testing
