#pragma once
// One mixer channel as a control group sees it: a left and right level 0 to 99 written to and read
// from the channel table with the card's scaling.

#include "platform/Types.h"

namespace cardmixer {

// What a line or a channel function refreshes after a change: a control group of the panel.
class RefreshableGroup {
public:
    virtual ~RefreshableGroup() = default;
    virtual void Refresh() = 0;
    // Writes the group's line to the hardware again.
    virtual void WriteLine() {}
};

class MixerLine {
public:
    explicit MixerLine(BYTE channel);
    virtual ~MixerLine() = default;

    virtual void Apply();
    virtual void Refresh();

    BYTE channel;
    int16_t left = 0;
    int16_t right = 0;
    int16_t kind;
};

class MuteLine final : public MixerLine {
public:
    explicit MuteLine(BYTE channel, RefreshableGroup* group = nullptr)
        : MixerLine(channel)
        , attached(group)
    {
    }

    void Mute();
    void Unmute();
    void Apply() override;
    void Refresh() override;

    int16_t muted = 0;
    RefreshableGroup* attached;
    int16_t savedLeft = 0;
    int16_t savedRight = 0;
};

} // namespace cardmixer
