#pragma once
// A track's events, with the clock at which they end kept at hand. A write to the list forgets that
// clock and, when asked, tells the main window that the owning track's events changed.

#include "sequencer/core/SequencerList.h"

#include <cstdint>

inline constexpr uint32_t kUnknownEnd = 0xFFFFFFFF;

class TrackEventList : public SequencerList {
public:
    [[nodiscard]] int16_t Release(uint16_t notify) override;
    // The clock of the last event in time order, plus its duration when it is a note; 0 for a list
    // without MIDI events or one that cannot be read.
    void ComputeEnd();
    // The cached end, computed first when it is unknown.
    [[nodiscard]] uint32_t End();

    uint32_t cachedEnd = kUnknownEnd;

private:
    friend class SequencerList;
    TrackEventList() = default;
};
