/*
 * Carries a channel's left and right levels to the driver and back. Apply packs the pair into one
 * DWORD, left in the low word, and passes it to the channel's set function; Refresh unpacks what
 * the get function delivers. The scale depends on the card and channel, and a few channels pass
 * their numbers through unconverted. MuteLine adds a saved pair, so that a channel can be silenced
 * and later restored.
 */
#include "cardmixer/MixerLine.h"

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelTable.h"

namespace cardmixer {

namespace {

bool Centered(BYTE channel) { return (CardType == 24 || CardType == 41) && channel != MCH_RECGAIN; }
bool Unscaled(BYTE channel) { return channel == MCH_RAW1 || channel == MCH_PHONE || channel == MCH_RAW2; }

WORD ToVolume(BYTE channel, int16_t level) { return Centered(channel) ? CenteredVolumeFromLevel(level) : VolumeFromLevel(level); }
int16_t ToLevel(BYTE channel, WORD volume) { return Centered(channel) ? LevelFromCenteredVolume(volume) : LevelFromVolume(volume); }

// A channel number past the table gets an entry with the empty functions, so callers can use the
// result without checking.
const ChannelEntry& EntryOf(BYTE channel)
{
    static const ChannelEntry kNone { kKindNone, 0, &EmptySet, &EmptyGet };
    return channel < kChannelCount ? ChannelTable[channel] : kNone;
}

} // namespace

MixerLine::MixerLine(BYTE channelNumber)
    : channel(channelNumber)
{
    // The first line constructed builds the shared table, before its own kind is looked up. The
    // flag is cleared first, so a line made during the build would not start another.
    if (ChannelTableNeedsBuilding) {
        ChannelTableNeedsBuilding = false;
        BuildChannelTable();
    }
    kind = EntryOf(channel).kind;
}

void MixerLine::Apply()
{
    DWORD value;
    if (Unscaled(channel))
        value = MAKELONG(static_cast<WORD>(left), static_cast<WORD>(right));
    else
        value = MAKELONG(ToVolume(channel, left), ToVolume(channel, right));
    const ChannelEntry& entry = EntryOf(channel);
    entry.set(entry.parameter, value);
}

void MixerLine::Refresh()
{
    // Starts at 0 because the getters leave the value alone on failure, and some fill just the low
    // word.
    DWORD value = 0;
    const ChannelEntry& entry = EntryOf(channel);
    entry.get(entry.parameter, &value);
    // MCH_RAW1 is read unconverted on every card, the other two on every card but 36 and 58.
    bool raw = channel == MCH_RAW1 || (CardType != 36 && CardType != 58 && (channel == MCH_PHONE || channel == MCH_RAW2));
    if (raw) {
        left = static_cast<int16_t>(LOWORD(value));
        right = static_cast<int16_t>(HIWORD(value));
        return;
    }
    left = ToLevel(channel, LOWORD(value));
    right = ToLevel(channel, HIWORD(value));
}

void MuteLine::Mute()
{
    // The levels must be saved before they are zeroed, since Unmute has no other source for them.
    savedLeft = left;
    savedRight = right;
    left = right = 0;
    // The base version is called by name, because MuteLine::Apply would unmute a line marked as
    // muted.
    MixerLine::Apply();
    muted = 1;
}

void MuteLine::Unmute()
{
    muted = 0;
    left = savedLeft;
    right = savedRight;
    MixerLine::Apply();
    if (attached)
        attached->Refresh();
}

// Applying a muted line ends the mute and sends the levels saved by Mute, which replace what left
// and right hold at that moment.
void MuteLine::Apply()
{
    if (muted)
        Unmute();
    else
        MixerLine::Apply();
}

void MuteLine::Refresh()
{
    // The hardware is at zero while muted, so the saved levels are shown instead and the sliders
    // keep their places.
    if (muted) {
        left = savedLeft;
        right = savedRight;
        return;
    }
    MixerLine::Refresh();
}

} // namespace cardmixer
