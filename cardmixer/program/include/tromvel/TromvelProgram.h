#pragma once
// The objects TROMVEL keeps for its run besides the application: the button-face brush, the
// resource holder with the control library, the about box and the hot key.

#include "platform/Types.h"

class AboutBox;

namespace tromvel {

class HotKey;

// Null when there is none.
[[nodiscard]] AboutBox* ProgramAboutBox();
[[nodiscard]] HotKey* ProgramHotKey();
// The hot key armed for the frame; false when the object could not be made.
bool CreateHotKey(HWND frame);
// Deletes the brush and the resource holder (which frees the control library) while it exists,
// the about box and the hot key.
void ReleaseProgramObjects();

} // namespace tromvel
