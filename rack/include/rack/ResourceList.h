#pragma once
// The sequencer's owner of the libraries, bitmaps and fonts it keeps for the whole run; an earlier
// form of the rack programs' cache, loading from the program instance.

#include "rack/ResourceOwner.h"

class ResourceList : public ResourceOwner {
public:
    ResourceList();

    // Style 1 bold, 2 italic, 3 both; always the ANSI character set.
    HFONT AddFont(int points, LPCSTR faceName, int style, BYTE pitchAndFamily);
};
