#pragma once
// The thumb of one of the mixer's faders, which a user drags.

#include "platform/Types.h"

// The "SlbThumb" window the fader owns, a sibling of the fader; none when there is none.
[[nodiscard]] HWND FaderThumb(HWND fader);
