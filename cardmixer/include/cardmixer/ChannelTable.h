#pragma once
// The numbered mixer channels, each bound at run time to a pair of functions that write and read
// its hardware value (low word left, high word right), and the scaling between the panel's levels
// 0 to 99 and the hardware's 0 to 0xFFFF.

#include "platform/Types.h"

#include <array>

namespace cardmixer {

using ChannelSetter = WORD (*)(WORD parameter, DWORD value);
using ChannelGetter = WORD (*)(WORD parameter, DWORD* value);

enum ChannelKind : int16_t { kKindNone = 0, kKindSwitch = 1, kKindMono = 2, kKindStereo = 3 };

struct ChannelEntry {
    int16_t kind = kKindNone;
    WORD parameter = 0;
    ChannelSetter set = nullptr;
    ChannelGetter get = nullptr;
};

constexpr int kChannelCount = 34;
extern std::array<ChannelEntry, kChannelCount> ChannelTable;
// Set until the table is built, once per run.
extern bool ChannelTableNeedsBuilding;

enum : BYTE {
    MCH_MASTER = 1,
    MCH_WAVE = 2,
    MCH_SYNTH = 3,
    MCH_CD = 4,
    MCH_SYNTH2 = 5,
    MCH_LINE = 6,
    MCH_RECGAIN = 7,
    MCH_WAVE2 = 8,
    MCH_MONITOR = 9,
    MCH_MIC = 10,
    MCH_SRC_LINE = 11,
    MCH_SRC_MIC = 12,
    MCH_SRC_MIX = 13,
    MCH_SRC_AUX = 14,
    MCH_SRC_MICBOOST = 15,
    MCH_BASS = 16,
    MCH_TREBLE = 17,
    MCH_MUTE = 30,
    MCH_RAW1 = 31,
    MCH_PHONE = 32,
    MCH_RAW2 = 33,
};

// What an unbound channel answers: nothing written, 1638.
WORD EmptySet(WORD parameter, DWORD value);
WORD EmptyGet(WORD parameter, DWORD* value);
constexpr WORD kUnboundResult = 1638;

void BuildChannelTable();
void Bind(int channel, int16_t kind, WORD parameter, ChannelSetter set, ChannelGetter get);

[[nodiscard]] WORD VolumeFromLevel(int16_t level);
[[nodiscard]] int16_t LevelFromVolume(WORD volume);
[[nodiscard]] WORD CenteredVolumeFromLevel(int16_t level);
[[nodiscard]] int16_t LevelFromCenteredVolume(WORD volume);

} // namespace cardmixer
