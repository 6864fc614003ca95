#pragma once
// What the status pane writes: the state by the first transport flag that is set, in the order
// standby, recording, playing, paused (else stopped), and the two-digit pairs of its displays.

#include <cstdint>
#include <string>

inline constexpr unsigned IDS_STATE_RECORDING = 11321;
inline constexpr unsigned IDS_STATE_STOPPED = 11322;
inline constexpr unsigned IDS_STATE_PLAYING = 11323;
inline constexpr unsigned IDS_STATE_PAUSED = 11324;
inline constexpr unsigned IDS_STATE_STANDBY = 11325;

[[nodiscard]] unsigned StateStringId(uint16_t transportFlags);
// "%02d:%02d"
[[nodiscard]] std::string TwoPairs(unsigned first, unsigned second);
