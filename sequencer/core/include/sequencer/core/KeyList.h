#pragma once
// The song's key signatures: key events with the sharps (positive) or flats (negative), major or minor,
// and the bar where the key begins.

#include "sequencer/core/ConductorList.h"

class Song;

class KeyList : public ConductorList {
public:
    // C major from bar 1; null when memory is short.
    [[nodiscard]] static KeyList* CreateDefault();
    // Moves every key event to the start of its bar, in a new list that replaces the song's. 0, or the
    // engine's code (the old list then stays; memory short shows the out-of-memory box).
    static int16_t Reclock(Song& song, bool notify);

private:
    friend class SequencerList;
    KeyList();
};
