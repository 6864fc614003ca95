#pragma once
// The song's key signatures: key events with the sharps (positive) or flats (negative), major or minor,
// and the bar where the key begins.

#include "sequencer/core/ConductorList.h"

class KeyList : public ConductorList {
public:
    // C major from bar 1; null when memory is short.
    [[nodiscard]] static KeyList* CreateDefault();

private:
    friend class SequencerList;
    KeyList();
};
