/*
 * Keeps the setter and getter bound to each channel and converts between levels of 0 to 99 and
 * 16-bit volumes.
 */
#include "cardmixer/ChannelTable.h"

#include "cardmixer/CardTable.h"

namespace cardmixer {

std::array<ChannelEntry, kChannelCount> ChannelTable;
bool ChannelTableNeedsBuilding = true;

WORD EmptySet(WORD, DWORD) { return kUnboundResult; }
WORD EmptyGet(WORD, DWORD*) { return kUnboundResult; }

void Bind(int channel, int16_t kind, WORD parameter, ChannelSetter set, ChannelGetter get)
{
    if (channel <= 0 || channel >= kChannelCount)
        return;
    ChannelTable[static_cast<size_t>(channel)] = { kind, parameter, set, get };
}

namespace {
constexpr WORD kStep = 655;
} // namespace

WORD VolumeFromLevel(int16_t level)
{
    // 99 * 655 is only 64845, so the top level is mapped to full volume by hand; reading 0xFFFF
    // back gives 100, which is cut to 99.
    if (level == 99)
        return 0xFFFF;
    return static_cast<WORD>(level * kStep);
}

int16_t LevelFromVolume(WORD volume)
{
    WORD q = volume / kStep;
    return static_cast<int16_t>(q > 99 ? 99 : q);
}

WORD CenteredVolumeFromLevel(int16_t level)
{
    if (level == 0)
        return 0;
    if (level == 99)
        return 0xFFFF;
    // Level 50 gives 32750 / 2 + 32767 = 49142, and LevelFromCenteredVolume returns 75 * 2 - 100 =
    // 50.
    return static_cast<WORD>(static_cast<WORD>(level * kStep) / 2 + 0x7FFF);
}

int16_t LevelFromCenteredVolume(WORD volume)
{
    int c = (volume / kStep) * 2 - 100;
    return static_cast<int16_t>(c < 0 ? 0 : c > 99 ? 99 : c);
}

} // namespace cardmixer
