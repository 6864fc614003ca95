#pragma once
// Saving a clip under a name its user chooses in the common save dialog.

#include "WaveFile.h"

namespace fonotek {

inline constexpr size_t kFonotekPathSize = 146;
inline constexpr const char* kFonotekCaption = "Fonotek";

// Runs the save dialog owned by `owner` and writes the clip to the chosen file, whose full path
// then is in `path`. False when the user cancelled or the file could not be written (reported).
[[nodiscard]] bool SaveWaveAs(HWND owner, const WaveClip& clip, char (&path)[kFonotekPathSize]);

} // namespace fonotek
