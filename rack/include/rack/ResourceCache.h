#pragma once
// The rack programs' owner of the bitmaps, fonts and libraries they keep for the whole run.

#include "rack/ResourceOwner.h"

class ResourceCache : public ResourceOwner {
public:
    explicit ResourceCache(HINSTANCE instance) : ResourceOwner(instance) { }

    // 8 points count as 9; with `pixels` the size is the character height in pixels. The character
    // set follows the system font's (Shift-JIS or ANSI).
    HFONT AddFont(int size, LPCSTR faceName, BOOL pixels);
};
